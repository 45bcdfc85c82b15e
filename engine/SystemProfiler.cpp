#include "engine/SystemProfiler.h"

#include "engine/Readings.h"
#include "platform/PropertyList.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>

namespace rodad {

namespace {

// What parsing would build, counted without building it. The parser builds the whole tree
// before it finds that an answer was cut short, and an answer of a few megabytes of tiny
// objects becomes a tree of hundreds: an answer that does not close, or holds more than
// any machine reports, is refused here.
bool withinParseBounds(const QByteArray& json)
{
    qsizetype containers = 0;
    qsizetype elements = 0;
    qsizetype depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            if (++containers > kMaxProfilerContainers)
                return false;
            ++depth;
            break;
        case '}':
        case ']':
            if (--depth < 0)
                return false;
            break;
        case ',':
            if (++elements > kMaxProfilerElements)
                return false;
            break;
        default:
            break;
        }
    }
    return depth == 0 && !inString;
}

} // namespace

QVariantMap parseProfilerAnswer(const QByteArray& json)
{
    // The runner never hands over more; anything larger is no answer of the tool's.
    if (json.size() > kMaxCommandOutput || !withinParseBounds(json))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object().toVariantMap();
}

QVariantMap queryProfiler(const CommandRunner& run, const QStringList& dataTypes, double timeoutSeconds)
{
    if (!run)
        return {};
    const CommandResult result =
        run(QStringLiteral("/usr/sbin/system_profiler"), QStringList{QStringLiteral("-json")} + dataTypes, false,
            timeoutSeconds);
    // The exit status is not looked at; the answer is judged by its shape alone. The bytes
    // go to the parser as read: invalid UTF-8 inside a text still becomes U+FFFD there.
    return parseProfilerAnswer(result.bytes);
}

QVariantMap runSystemProfiler(const CommandRunner& run)
{
    return queryProfiler(run,
                         {QStringLiteral("SPHardwareDataType"), QStringLiteral("SPSoftwareDataType"),
                          QStringLiteral("SPPowerDataType")},
                         90.0);
}

QVariantList profilerItems(const QString& dataType, const QVariantMap& answer)
{
    const std::optional<QVariantList> items = listValue(answer.value(dataType));
    if (!items)
        return {};
    for (const QVariant& item : *items) {
        if (!dictionaryValue(item))
            return {};
    }
    return *items;
}

QVariantMap firstProfilerItem(const QString& dataType, const QVariantMap& answer)
{
    const QVariantList items = profilerItems(dataType, answer);
    return items.isEmpty() ? QVariantMap{} : items.front().toMap();
}

std::optional<QString> profilerText(const QVariant& value)
{
    // A serial, a model or a version given as a number is no answer of the tool's: shown,
    // "16" would pass for the memory and 12345 would win over the firmware's serial.
    return readingText(value);
}

std::optional<QString> profilerName(const QVariant& value)
{
    std::optional<QString> text = readingText(value);
    if (!text)
        return std::nullopt;
    QString& trimmed = *text;
    if (trimmed.size() > kMaxProfilerNameLength) {
        qsizetype cut = kMaxProfilerNameLength;
        if (trimmed.at(cut - 1).isHighSurrogate())
            --cut;
        trimmed = trimmed.left(cut) + QChar(0x2026);
    }
    return text;
}

std::optional<QString> coresText(const QVariant& value)
{
    if (const std::optional<QString> text = textValue(value); text && text->startsWith(QLatin1String("proc"))) {
        static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
        // Trim blanks only: line ends stay and spoil the piece they touch, as the tool's own reader does.
        QString rest = text->mid(4);
        while (!rest.isEmpty() && (rest.front() == QLatin1Char(' ') || rest.front() == QLatin1Char('\t')))
            rest.remove(0, 1);
        while (!rest.isEmpty() && (rest.back() == QLatin1Char(' ') || rest.back() == QLatin1Char('\t')))
            rest.chop(1);
        QStringList numbers;
        for (const QString& piece : rest.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qlonglong n = piece.toLongLong(&ok);
            if (ok && wholeNumber.match(piece).hasMatch()) {
                if (n < 0 || n > kMaxReadingCores || (numbers.isEmpty() && n < 1))
                    return std::nullopt;
                numbers << QString::number(n);
            }
        }
        if (numbers.size() >= 3) {
            return numbers.front() + QStringLiteral(" core (") + numbers.at(numbers.size() - 2)
                   + QStringLiteral(" performance, ") + numbers.back() + QStringLiteral(" efficienza)");
        }
        if (!numbers.isEmpty())
            return numbers.front() + QStringLiteral(" core");
    }
    const auto counted = [](qint64 n) -> std::optional<QString> {
        if (n < 1 || n > kMaxReadingCores)
            return std::nullopt;
        return QString::number(n) + QStringLiteral(" core");
    };
    if (isNumber(value) && value.typeId() != QMetaType::Double)
        return counted(value.toLongLong());
    if (value.typeId() == QMetaType::Double) {
        // JSON integers may arrive as whole reals; a fraction (2.5), NaN or a count beyond
        // any Mac is no count.
        const double d = value.toDouble();
        if (std::isfinite(d) && d >= 1 && d <= kMaxReadingCores && d == std::trunc(d))
            return counted(static_cast<qint64>(d));
    }
    return std::nullopt;
}

} // namespace rodad
