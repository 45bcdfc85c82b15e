/*
 * Produces the texts shown to people and the names given to reports: durations, dates, byte
 * counts, report numbers, PDF names and text made fit to stand among other words. Each function
 * works from its arguments plus, where needed, the locale, time zone or system random source.
 * Dates are fixed to Italian, while byte counts follow the default locale.
 */
#include "engine/Formatting.h"

#include "engine/FileNames.h"

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace rodad {

QString formatUptime(double seconds)
{
    const double truncated = std::trunc(seconds);
    // NaN, infinity and negative values become 0 and show as "0 min". The cap keeps the cast
    // within 64 bits. The units below are cut, not rounded: 93784 seconds are 1 day and 7384
    // seconds, so "1 g 2 h".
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
    // Units of 1000; more fraction digits for larger units, trailing zeros dropped
    // ("500 GB", "1,5 MB", "512,11 GB").
    static const char* const units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    static const int fractionDigits[] = {0, 1, 2, 2, 2, 2};
    const QLocale locale;
    // Below 1000 the exact count is shown, with no unit conversion. Italian uses "byte" for every
    // number, other languages only for 1.
    if (bytes > -1000 && bytes < 1000) {
        const bool italian = locale.language() == QLocale::Italian;
        return locale.toString(bytes) + QLatin1Char(' ')
               + (italian || bytes == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"));
    }
    double value = static_cast<double>(bytes);
    int unit = -1;
    // The threshold is 999.5 so that a value about to round up to 1000 moves to the next unit:
    // 999950 bytes are 999.95 kB, then 0.99995 MB, shown as "1 MB". The index starts at -1 because
    // the first division leads to kB, and it stops at EB.
    while (unit < 5 && std::abs(value) >= 1000.0 - 0.5) {
        value /= 1000.0;
        ++unit;
    }
    unit = std::max(unit, 0);
    QString number = locale.toString(value, 'f', fractionDigits[unit]);
    const QString decimal = locale.decimalPoint();
    // Zeros are dropped only after a decimal sign; otherwise "500" would lose its own.
    if (number.contains(decimal)) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(decimal))
            number.chop(decimal.size());
    }
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString reportPDFFileName(const QString& serial, const QString& reportID)
{
    // A line break or tab in a part shows as "-", not as a space.
    const auto part = [](const QString& text) { return withoutRefusedCharacters(text).simplified().left(64); };
    // Each part is limited to 64 UTF-16 units, which can still exceed the byte limit in UTF-8, so
    // proposedFileName checks the joined name again.
    const QString serialPart = part(serial);
    return proposedFileName(QStringLiteral("Vexo Rodad ")
                            + (serialPart.isEmpty() ? QString() : serialPart + QLatin1Char(' '))
                            + part(reportID) + QStringLiteral(".pdf"));
}

QString makeReportNumber(const QDateTime& moment)
{
    // The 32 characters leave out I, O, 0 and 1, which are easily confused. Four draws give
    // 1048576 codes for a day.
    static const QLatin1StringView alphabet("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    // bounded() on a power of two range has no modulo bias.
    QString code;
    for (int i = 0; i < 4; ++i)
        code += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))]);
    return QStringLiteral("VXR-") + moment.toLocalTime().toString(QStringLiteral("yyyyMMdd"))
           + QLatin1Char('-') + code;
}

bool isBidiControl(QChar c)
{
    const char16_t code = c.unicode();
    return code == 0x200E || code == 0x200F || code == 0x061C || (code >= 0x202A && code <= 0x202E)
           || (code >= 0x2066 && code <= 0x2069);
}

QString withoutBidiControls(const QString& text)
{
    QString kept = text;
    kept.removeIf(isBidiControl);
    return kept;
}

QString isolatedText(const QString& text)
{
    // A stray PDI would end the isolate early, and an override would show the letters in
    // another order than they are stored (and copied) in.
    const QString kept = withoutBidiControls(text);
    // The scan has to follow the removal, because U+200F and U+061C themselves count as
    // right-to-left and would ask for an isolate around plain Latin text.
    const bool rightToLeft = std::any_of(kept.begin(), kept.end(), [](QChar c) {
        const QChar::Direction direction = c.direction();
        return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN;
    });
    if (!rightToLeft)
        return kept;
    return QChar(0x2068) + kept + QChar(0x2069);
}

} // namespace rodad
