#include "report/ReportFonts.h"

#include "app/brand/Typography.h"
#include "report/PrintFontFile.h"
#include "report/ReportPrintThread.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFuture>
#include <QtConcurrent>

#include <vector>

namespace rodad {

namespace {

const QString kPrintPrefix = QStringLiteral("Rodad Print ");

struct PrintFamilies {
    QString text;
    QString monospaced;
};

struct FaceFile {
    QString family;
    QString path;
};

// Inter in the four weights the report prints, then DejaVu Sans Mono in two.
std::vector<FaceFile> faceFiles()
{
    std::vector<FaceFile> files;
    for (const char* name : {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Bold.otf"})
        files.push_back({QStringLiteral("Inter"), kInterFontFolder + QLatin1String(name)});
    for (const char* name : {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf"})
        files.push_back({QStringLiteral("DejaVu Sans Mono"), kDejaVuFontFolder + QLatin1String(name)});
    return files;
}

// The copies of the faces, in the order of faceFiles(); empty where a file cannot be read.
// Pure work on bytes, so it can run on any thread.
std::vector<QByteArray> preparedFaces()
{
    std::vector<QByteArray> faces;
    for (const FaceFile& face : faceFiles()) {
        QFile file(face.path);
        faces.push_back(file.open(QIODevice::ReadOnly) ? directLookupFont(file.readAll(), kPrintPrefix) : QByteArray());
    }
    return faces;
}

QFuture<std::vector<QByteArray>>& backgroundFaces()
{
    static QFuture<std::vector<QByteArray>> faces;
    return faces;
}

// The package's faces of a family, each as a copy that looks characters up in one step
// (writing a PDF looks up every character of the first plane for each face it embeds).
// The family is used only when every weight the report prints in could be added, so
// that no weight is ever synthesised; otherwise the installed family stays in use.
QString addedFamily(const QString& family, const std::vector<QByteArray>& faces)
{
    const QString printFamily = kPrintPrefix + family;
    QList<int> added;
    for (const QByteArray& prepared : faces) {
        const int id = prepared.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(prepared);
        if (id >= 0)
            added << id;
        if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(printFamily)) {
            for (int done : added)
                QFontDatabase::removeApplicationFont(done);
            return {};
        }
    }
    QFont::insertSubstitutions(printFamily, QFont::substitutes(family));
    return printFamily;
}

const PrintFamilies& printFamilies()
{
    static const PrintFamilies families = [] {
        loadApplicationFonts();
        QFuture<std::vector<QByteArray>>& started = backgroundFaces();
        const std::vector<QByteArray> faces = started.isValid() ? started.result() : preparedFaces();
        const std::vector<FaceFile> files = faceFiles();
        std::vector<QByteArray> inter, mono;
        for (size_t i = 0; i < files.size() && i < faces.size(); ++i)
            (files[i].family == QLatin1String("Inter") ? inter : mono).push_back(faces[i]);
        const QString interFamily = addedFamily(QStringLiteral("Inter"), inter);
        const QString monoFamily = addedFamily(QStringLiteral("DejaVu Sans Mono"), mono);
        return PrintFamilies{interFamily.isEmpty() ? interfaceFamily() : interFamily,
                             monoFamily.isEmpty() ? monospaceFamily() : monoFamily};
    }();
    return families;
}

} // namespace

void ensureReportFonts()
{
    printFamilies();
}

void prepareReportFontsInBackground()
{
    QFuture<std::vector<QByteArray>>& faces = backgroundFaces();
    if (faces.isValid())
        return;
    faces = QtConcurrent::run(&preparedFaces);
    // Adding them to the font database belongs to this thread, once they are ready; then
    // the print thread draws a sample report, so the first real one finds it ready.
    faces.then(qApp, [](const std::vector<QByteArray>&) {
        ensureReportFonts();
        warmUpPrintThread();
    });
}

QString reportFontFamily()
{
    return printFamilies().text;
}

QString reportMonospacedFamily()
{
    return printFamilies().monospaced;
}

} // namespace rodad
