#include "report/ReportFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <mutex>

namespace rodad {

namespace {

const QString kInter = QStringLiteral("Inter");
const QString kDejaVu = QStringLiteral("DejaVu Sans");
const QString kDejaVuMono = QStringLiteral("DejaVu Sans Mono");

void addFonts(const QString& folder, const QStringList& files)
{
    for (const QString& file : files)
        QFontDatabase::addApplicationFont(folder + file);
}

} // namespace

void ensureReportFonts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Registering a font fontconfig already knows is harmless; where it does not
        // know it, this is what makes the report look the same.
        for (const QString& folder : {QStringLiteral("/usr/share/fonts/opentype/inter/"),
                                      QStringLiteral("/usr/share/fonts/truetype/inter/")}) {
            addFonts(folder, {QStringLiteral("Inter-Regular.otf"), QStringLiteral("Inter-Medium.otf"),
                              QStringLiteral("Inter-SemiBold.otf"), QStringLiteral("Inter-Bold.otf"),
                              QStringLiteral("Inter-Regular.ttf"), QStringLiteral("Inter-Medium.ttf"),
                              QStringLiteral("Inter-SemiBold.ttf"), QStringLiteral("Inter-Bold.ttf")});
        }
        addFonts(QStringLiteral("/usr/share/fonts/truetype/dejavu/"),
                 {QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSans-Bold.ttf"),
                  QStringLiteral("DejaVuSansMono.ttf"), QStringLiteral("DejaVuSansMono-Bold.ttf")});
        QFont::insertSubstitution(kInter, kDejaVu);
    });
}

QString reportFontFamily()
{
    return kInter;
}

QString reportMonospacedFamily()
{
    return kDejaVuMono;
}

} // namespace rodad
