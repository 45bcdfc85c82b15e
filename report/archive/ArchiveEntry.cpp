#include "report/archive/ArchiveEntry.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rodad {

namespace {

// No report was made before 1970, and a date of 9999 turns into the year 10000 in a time
// zone east of UTC: a card dated outside these years is broken.
constexpr int kFirstCardYear = 1970;
constexpr int kLastCardYear = 9998;

// Reads "yyyy-MM-ddTHH:mm:ssZ" and nothing else.
std::optional<QDateTime> parseCardDate(const QString& text)
{
    if (text.size() != 20)
        return std::nullopt;
    static constexpr char shape[] = "dddd-dd-ddTdd:dd:ddZ";
    for (qsizetype i = 0; i < 20; ++i) {
        const QChar c = text[i];
        if (shape[i] == 'd' ? !(c >= u'0' && c <= u'9') : c != QLatin1Char(shape[i]))
            return std::nullopt;
    }
    const auto number = [&text](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i)
            value = value * 10 + (text[i].unicode() - u'0');
        return value;
    };
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!day.isValid() || !time.isValid() || day.year() < kFirstCardYear || day.year() > kLastCardYear)
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

QString cardDate(const QDateTime& date)
{
    // ISODate leaves out the milliseconds; a card carries whole seconds only.
    return date.toUTC().toString(Qt::ISODate);
}

// The 18 keys, in the card's sorted order.
namespace keys {
enum Field {
    appVersion, battery, chip, date, failedTests, grade, gradeTitle, id, macOS, memory, model,
    operatorName, pendingChecks, pendingTests, reference, serial, shopName, storage, fieldCount
};
} // namespace keys
using keys::Field;
using keys::fieldCount;
constexpr QLatin1StringView kKeys[fieldCount] = {
    QLatin1StringView("appVersion"),  QLatin1StringView("battery"),      QLatin1StringView("chip"),
    QLatin1StringView("date"),        QLatin1StringView("failedTests"),  QLatin1StringView("grade"),
    QLatin1StringView("gradeTitle"),  QLatin1StringView("id"),           QLatin1StringView("macOS"),
    QLatin1StringView("memory"),      QLatin1StringView("model"),        QLatin1StringView("operatorName"),
    QLatin1StringView("pendingChecks"), QLatin1StringView("pendingTests"), QLatin1StringView("reference"),
    QLatin1StringView("serial"),      QLatin1StringView("shopName"),     QLatin1StringView("storage"),
};

std::optional<std::int64_t> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() answers 0 for a number with a fraction; a true 0 reads as 0.0 too.
    const qint64 whole = value.toInteger(0);
    if (whole == 0 && value.toDouble() != 0.0)
        return std::nullopt;
    return whole;
}

std::optional<QStringList> texts(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    QStringList list;
    list.reserve(array.size());
    for (const QJsonValue& item : array) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

// Puts one key's value into its field; false when it has the wrong type or form.
bool take(ArchiveEntry& entry, Field field, const QJsonValue& value)
{
    static QString ArchiveEntry::* const textFields[fieldCount] = {
        &ArchiveEntry::appVersion, &ArchiveEntry::battery, &ArchiveEntry::chip, nullptr, nullptr,
        &ArchiveEntry::grade, &ArchiveEntry::gradeTitle, &ArchiveEntry::id, &ArchiveEntry::macOS,
        &ArchiveEntry::memory, &ArchiveEntry::model, &ArchiveEntry::operatorName, nullptr, nullptr,
        &ArchiveEntry::reference, &ArchiveEntry::serial, &ArchiveEntry::shopName, &ArchiveEntry::storage,
    };
    switch (field) {
    case keys::date: {
        const std::optional<QDateTime> parsed = value.isString() ? parseCardDate(value.toString()) : std::nullopt;
        entry.date = parsed.value_or(QDateTime());
        return parsed.has_value();
    }
    case keys::failedTests: {
        std::optional<QStringList> list = texts(value);
        entry.failedTests = list.value_or(QStringList());
        return list.has_value();
    }
    case keys::pendingChecks:
    case keys::pendingTests: {
        const std::optional<std::int64_t> number = integer(value);
        (field == keys::pendingTests ? entry.pendingTests : entry.pendingChecks) = number.value_or(0);
        return number.has_value();
    }
    default:
        if (!value.isString())
            return false;
        entry.*textFields[field] = value.toString();
        return true;
    }
}

} // namespace

size_t qHash(const ArchiveEntry& entry, size_t seed)
{
    return qHashMulti(seed, entry.id, entry.date, entry.serial, entry.model, entry.chip,
                      entry.memory, entry.storage, entry.macOS, entry.grade, entry.gradeTitle,
                      entry.reference, entry.shopName, entry.operatorName, entry.battery,
                      entry.failedTests, entry.pendingTests, entry.pendingChecks, entry.appVersion);
}

QByteArray encodeArchiveCard(const ArchiveEntry& entry)
{
    // QJsonObject keeps its keys sorted, so the card comes out in key order.
    const QJsonObject card{
        {QLatin1String("id"), entry.id},
        {QLatin1String("date"), cardDate(entry.date)},
        {QLatin1String("serial"), entry.serial},
        {QLatin1String("model"), entry.model},
        {QLatin1String("chip"), entry.chip},
        {QLatin1String("memory"), entry.memory},
        {QLatin1String("storage"), entry.storage},
        {QLatin1String("macOS"), entry.macOS},
        {QLatin1String("grade"), entry.grade},
        {QLatin1String("gradeTitle"), entry.gradeTitle},
        {QLatin1String("reference"), entry.reference},
        {QLatin1String("shopName"), entry.shopName},
        {QLatin1String("operatorName"), entry.operatorName},
        {QLatin1String("battery"), entry.battery},
        {QLatin1String("failedTests"), QJsonArray::fromStringList(entry.failedTests)},
        {QLatin1String("pendingTests"), static_cast<qint64>(entry.pendingTests)},
        {QLatin1String("pendingChecks"), static_cast<qint64>(entry.pendingChecks)},
        {QLatin1String("appVersion"), entry.appVersion},
    };
    return QJsonDocument(card).toJson(QJsonDocument::Indented);
}

std::optional<ArchiveEntry> decodeArchiveCard(QByteArrayView json)
{
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), json.size()), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject card = document.object();

    // One walk over the card's keys, which come sorted by code point as kKeys are: a
    // known key passed over is missing, a key between them is one of someone else's.
    ArchiveEntry entry;
    int next = 0;
    for (auto item = card.constBegin(); item != card.constEnd() && next < fieldCount; ++item) {
        const QString key = item.key();
        if (kKeys[next] < key)
            return std::nullopt;
        if (kKeys[next] != key)
            continue;
        if (!take(entry, Field(next), item.value()))
            return std::nullopt;
        ++next;
    }
    if (next != fieldCount)
        return std::nullopt;
    return entry;
}

bool isSafeArchiveID(const QString& id)
{
    // A NUL would end the name early on its way to the file system: "..\0x" is "..".
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..")
           && !id.contains(QLatin1Char('/')) && !id.contains(QChar(u'\0'));
}

} // namespace rodad
