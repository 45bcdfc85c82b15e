#include "report/archive/ArchiveEntry.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rodad {

namespace {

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
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

QString cardDate(const QDateTime& date)
{
    // ISODate leaves out the milliseconds; a card carries whole seconds only.
    return date.toUTC().toString(Qt::ISODate);
}

std::optional<QString> text(const QJsonObject& card, QLatin1StringView key)
{
    const QJsonValue value = card.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<std::int64_t> integer(const QJsonObject& card, QLatin1StringView key)
{
    const QJsonValue value = card.value(key);
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() answers 0 for a number with a fraction; a true 0 reads as 0.0 too.
    const qint64 whole = value.toInteger(0);
    if (whole == 0 && value.toDouble() != 0.0)
        return std::nullopt;
    return whole;
}

std::optional<QStringList> texts(const QJsonObject& card, QLatin1StringView key)
{
    const QJsonValue value = card.value(key);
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

std::optional<ArchiveEntry> decodeArchiveCard(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject card = document.object();

    const auto dateText = text(card, QLatin1StringView("date"));
    const auto date = dateText ? parseCardDate(*dateText) : std::nullopt;
    const auto id = text(card, QLatin1StringView("id"));
    const auto serial = text(card, QLatin1StringView("serial"));
    const auto model = text(card, QLatin1StringView("model"));
    const auto chip = text(card, QLatin1StringView("chip"));
    const auto memory = text(card, QLatin1StringView("memory"));
    const auto storage = text(card, QLatin1StringView("storage"));
    const auto macOS = text(card, QLatin1StringView("macOS"));
    const auto grade = text(card, QLatin1StringView("grade"));
    const auto gradeTitle = text(card, QLatin1StringView("gradeTitle"));
    const auto reference = text(card, QLatin1StringView("reference"));
    const auto shopName = text(card, QLatin1StringView("shopName"));
    const auto operatorName = text(card, QLatin1StringView("operatorName"));
    const auto battery = text(card, QLatin1StringView("battery"));
    const auto failedTests = texts(card, QLatin1StringView("failedTests"));
    const auto pendingTests = integer(card, QLatin1StringView("pendingTests"));
    const auto pendingChecks = integer(card, QLatin1StringView("pendingChecks"));
    const auto appVersion = text(card, QLatin1StringView("appVersion"));
    if (!date || !id || !serial || !model || !chip || !memory || !storage || !macOS || !grade
        || !gradeTitle || !reference || !shopName || !operatorName || !battery || !failedTests
        || !pendingTests || !pendingChecks || !appVersion)
        return std::nullopt;

    return ArchiveEntry{*id,         *date,       *serial,       *model,          *chip,
                        *memory,     *storage,    *macOS,        *grade,          *gradeTitle,
                        *reference,  *shopName,   *operatorName, *battery,        *failedTests,
                        *pendingTests, *pendingChecks, *appVersion};
}

bool isSafeArchiveID(const QString& id)
{
    // A NUL would end the name early on its way to the file system: "..\0x" is "..".
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..")
           && !id.contains(QLatin1Char('/')) && !id.contains(QChar(u'\0'));
}

} // namespace rodad
