#include "report/ReportFonts.h"

#include "app/brand/Typography.h"
#include "report/PrintFontFile.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace rodad {

namespace {

const QString kPrintPrefix = QStringLiteral("Rodad Print ");

struct PrintFamilies {
    QString text;
    QString monospaced;
};

// The package's faces of a family, each as a copy that looks characters up in one step
// (writing a PDF looks up every character of the first plane for each face it embeds).
// The family is used only when every weight the report prints in could be added, so
// that no weight is ever synthesised; otherwise the installed family stays in use.
QString preparedFamily(const QString& family, const QString& folder, const QStringList& files)
{
    const QString printFamily = kPrintPrefix + family;
    QList<int> added;
    for (const QString& name : files) {
        QFile file(folder + name);
        const QByteArray prepared =
            file.open(QIODevice::ReadOnly) ? directLookupFont(file.readAll(), kPrintPrefix) : QByteArray();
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
        const QString inter = preparedFamily(
            QStringLiteral("Inter"), kInterFontFolder,
            {QStringLiteral("Inter-Regular.otf"), QStringLiteral("Inter-Medium.otf"),
             QStringLiteral("Inter-SemiBold.otf"), QStringLiteral("Inter-Bold.otf")});
        const QString mono =
            preparedFamily(QStringLiteral("DejaVu Sans Mono"), kDejaVuFontFolder,
                           {QStringLiteral("DejaVuSansMono.ttf"), QStringLiteral("DejaVuSansMono-Bold.ttf")});
        return PrintFamilies{inter.isEmpty() ? interfaceFamily() : inter, mono.isEmpty() ? monospaceFamily() : mono};
    }();
    return families;
}

} // namespace

void ensureReportFonts()
{
    printFamilies();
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
