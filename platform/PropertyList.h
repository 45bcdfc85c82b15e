#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace rodad {

// Property lists (XML or binary) and JSON answers become plain QVariant trees:
// dictionary → QVariantMap, array → QVariantList, string → QString, boolean → bool,
// integer → qint64, real → double, date → QDateTime (UTC), data → QByteArray.
// None when the bytes are not a property list, or nest deeper than kMaxDepth.
std::optional<QVariant> parsePropertyList(const QByteArray& bytes);
std::optional<QVariantMap> parsePropertyListDictionary(const QByteArray& bytes);

inline constexpr int kMaxDepth = 256;

// Typed reads that never coerce across kinds: a value of another type counts as missing.
std::optional<QString> textValue(const QVariant& value);
std::optional<qint64> integerValue(const QVariant& value);  // integers and finite reals (truncated)
std::optional<int> intValue(const QVariant& value);          // the same, none when it does not fit an int
std::optional<bool> flagValue(const QVariant& value);
std::optional<QVariantMap> dictionaryValue(const QVariant& value);
std::optional<QVariantList> listValue(const QVariant& value);
bool isNumber(const QVariant& value);

} // namespace rodad
