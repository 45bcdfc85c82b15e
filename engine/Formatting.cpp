#include "engine/Formatting.h"

#include <QLocale>
#include <QRandomGenerator>

#include <cmath>

namespace rodad {

QString formatUptime(double seconds)
{
    const double truncated = std::trunc(seconds);
    const std::int64_t s = std::isfinite(truncated) && truncated > 0
                               ? static_cast<std::int64_t>(std::min(truncated, 9.0e15))
                               : 0;
    if (s >= 86400)
        return QStringLiteral("%1 g %2 h").arg(s / 86400).arg((s % 86400) / 3600);
    if (s >= 3600)
        return QStringLiteral("%1 h %2 min").arg(s / 3600).arg((s % 3600) / 60);
    return QStringLiteral("%1 min").arg(s / 60);
}

QString italianDateTime(const QDateTime& moment)
{
    static const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QDateTime local = moment.toLocalTime();
    return italian.toString(local.date(), QStringLiteral("d MMMM yyyy")) + QStringLiteral(" alle ore ")
           + italian.toString(local.time(), QStringLiteral("HH:mm"));
}

QString byteCountText(std::int64_t bytes)
{
    return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeSIFormat);
}

QString makeReportNumber(const QDateTime& moment)
{
    static const QLatin1StringView alphabet("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    // bounded() on a power of two range has no modulo bias.
    QString code;
    for (int i = 0; i < 4; ++i)
        code += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))]);
    return QStringLiteral("VXR-") + moment.toLocalTime().toString(QStringLiteral("yyyyMMdd"))
           + QLatin1Char('-') + code;
}

} // namespace rodad
