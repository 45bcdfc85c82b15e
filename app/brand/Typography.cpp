#include "app/brand/Typography.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace rodad {

namespace {

// Qt's point sizes assume 96 logical dots per inch; the interface measures in
// device-independent pixels, which is what the Mac calls points.
constexpr double kQtPointsPerPixel = 72.0 / 96.0;

struct LoadedFamilies {
    QString interface = QStringLiteral("Inter");
    QString monospace = QStringLiteral("DejaVu Sans Mono");
};

LoadedFamilies& families()
{
    static LoadedFamilies loaded;
    return loaded;
}

// Joined before use, or at exit should nothing use the fonts.
struct FontConfigurationReader {
    std::thread thread;
    void wait()
    {
        if (thread.joinable())
            thread.join();
    }
    ~FontConfigurationReader() { wait(); }
};

FontConfigurationReader& fontConfigurationReader()
{
    static FontConfigurationReader reader;
    return reader;
}

} // namespace

void startReadingFontConfiguration()
{
    FontConfigurationReader& reader = fontConfigurationReader();
    if (!reader.thread.joinable())
        reader.thread = std::thread([] { FcInit(); });
}

QStringList loadApplicationFonts()
{
    static const QStringList failures = [] {
        // Qt's font database would otherwise read the same set-up a second time.
        fontConfigurationReader().wait();
        QStringList missing;
        // A family that the font database already lists (the packages' own files, found by
        // fontconfig) is used as it is; otherwise the package's files are added by path. One
        // look at the list: asking for each family by name has fontconfig resolve it as an alias.
        const QStringList listed = QFontDatabase::families();
        auto ensure = [&missing, &listed](const QString& family, const QString& folder, const QStringList& files) {
            if (listed.contains(family, Qt::CaseInsensitive))
                return family;
            QString added;
            for (const QString& file : files) {
                const int id = QFontDatabase::addApplicationFont(folder + file);
                if (id < 0)
                    missing << folder + file;
                else if (added.isEmpty())
                    added = QFontDatabase::applicationFontFamilies(id).value(0);
            }
            return added;
        };
        QStringList interFiles;
        for (const char* weight : {"Regular", "Italic", "Medium", "MediumItalic", "SemiBold", "SemiBoldItalic",
                                   "Bold", "BoldItalic", "Light"})
            interFiles << QStringLiteral("Inter-%1.otf").arg(QLatin1String(weight));
        QString inter = ensure(QStringLiteral("Inter"), kInterFontFolder, interFiles);
        const QString dejaVu = ensure(QStringLiteral("DejaVu Sans"), kDejaVuFontFolder,
                                      {QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSans-Bold.ttf")});
        const QString mono = ensure(QStringLiteral("DejaVu Sans Mono"), kDejaVuFontFolder,
                                    {QStringLiteral("DejaVuSansMono.ttf"), QStringLiteral("DejaVuSansMono-Bold.ttf")});

        if (inter.isEmpty())
            inter = dejaVu.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : dejaVu;
        families().interface = inter;
        families().monospace = mono.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family() : mono;
        // Inter has no ballot boxes or box-drawing line (☐ ☑ ─): DejaVu draws them.
        if (!dejaVu.isEmpty() && inter != dejaVu)
            QFont::insertSubstitution(inter, dejaVu);
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setFont(systemFont(stylePoints(TextStyle::body)));
        return missing;
    }();
    return failures;
}

QString interfaceFamily()
{
    return families().interface;
}

QString monospaceFamily()
{
    return families().monospace;
}

QFont systemFont(double points, QFont::Weight weight)
{
    QFont font(interfaceFamily());
    setFontPoints(font, points);
    font.setWeight(weight);
    return font;
}

double stylePoints(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle: return 26;
    case TextStyle::title: return 22;
    case TextStyle::title2: return 17;
    case TextStyle::title3: return 15;
    case TextStyle::headline: return 13;
    case TextStyle::body: return 13;
    case TextStyle::callout: return 12;
    case TextStyle::subheadline: return 11;
    case TextStyle::footnote: return 10;
    case TextStyle::caption: return 10;
    }
    return 13;
}

QFont styleFont(TextStyle style)
{
    return systemFont(stylePoints(style), style == TextStyle::headline ? QFont::DemiBold : QFont::Normal);
}

QFont monospacedFont(double points)
{
    QFont font(monospaceFamily());
    font.setStyleHint(QFont::Monospace);
    setFontPoints(font, points);
    return font;
}

double fontPoints(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF() / kQtPointsPerPixel;
    return font.pixelSize();
}

void setFontPoints(QFont& font, double points)
{
    font.setPointSizeF(points * kQtPointsPerPixel);
}

void setTracking(QFont& font, double points)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, points);
}

} // namespace rodad
