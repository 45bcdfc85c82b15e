/*
 * Turns raw values into readings that are either plausible or absent. Text goes through
 * readingText or firstNumber, and numbers through a range check against the bounds in the header.
 * Nothing is kept between calls, and out-of-range input gives none instead of the nearest bound.
 */
#include "engine/Readings.h"

#include "platform/FileText.h"
#include "platform/PropertyList.h"

#include <QRegularExpression>

#include <cmath>

namespace rodad {

std::optional<QString> readingText(const QVariant& value)
{
    const std::optional<QString> text = textValue(value);
    if (!text)
        return std::nullopt;
    return outsideTextValue(*text);
}

std::optional<double> firstNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(?:[.,][0-9]+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> readingPercent(std::optional<double> percent)
{
    // NaN has to be stopped here: it would pass both range comparisons below, and converting it to
    // int is undefined.
    if (!percent || !std::isfinite(*percent))
        return std::nullopt;
    // Rounding comes before the range check, so 150.4 is accepted as 150, 150.5 becomes 151 and is
    // refused, and -0.4 is accepted as 0.
    const double rounded = std::round(*percent);
    if (rounded < 0 || rounded > kMaxReadingPercent)
        return std::nullopt;
    return static_cast<int>(rounded);
}

std::optional<int> readingCycles(std::optional<std::int64_t> cycles)
{
    if (!cycles || *cycles < 0 || *cycles > kMaxReadingCycles)
        return std::nullopt;
    return static_cast<int>(*cycles);
}

std::optional<int> readingMilliampHours(std::optional<std::int64_t> mAh)
{
    // Zero is refused here, unlike in readingCycles, where a new battery can truly have no cycles.
    if (!mAh || *mAh <= 0 || *mAh > kMaxReadingMilliampHours)
        return std::nullopt;
    return static_cast<int>(*mAh);
}

std::optional<std::int64_t> readingBytes(std::optional<std::int64_t> bytes)
{
    if (!bytes || *bytes <= 0 || *bytes > kMaxReadingBytes)
        return std::nullopt;
    return bytes;
}

std::optional<std::int64_t> readingFreeBytes(std::optional<std::int64_t> bytes)
{
    // Zero is valid because a full disk has no free bytes; readingBytes refuses it as a size.
    if (!bytes || *bytes < 0 || *bytes > kMaxReadingBytes)
        return std::nullopt;
    return bytes;
}

} // namespace rodad
