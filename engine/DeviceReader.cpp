/*
 * Builds one DeviceInfo from the profiler's hardware and software maps and fills the gaps from
 * other sources. For each field the profiler's text comes first, except the marketing name, which
 * starts from the registry; after that come kernel values, cached preferences or process
 * information, and where nothing answers a dash is usually shown. The small readers return an
 * empty optional for "no usable answer", which is what lets readDeviceInfo chain them. They only
 * read from their sources and keep no state between calls.
 */
#include "engine/DeviceReader.h"

#include "engine/Formatting.h"
#include "engine/Readings.h"
#include "engine/SystemProfiler.h"
#include "platform/DeviceRegistry.h"
#include "platform/FileText.h"
#include "platform/KernelValues.h"
#include "platform/ProcessInfo.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"

#include <QStringList>

namespace rodad {

namespace {

// Shown for a field that no source could fill, so the reader sees a gap instead of a blank.
const QString kDash = QStringLiteral("\u2014");

// Trims from both ends only; a zero byte between two letters stays. A text of nothing but zeros
// and blanks gives an empty one, because start then meets end.
QString trimZerosAndBlanks(QString text)
{
    auto isTrimmed = [](QChar c) { return c == QChar(0) || c.isSpace(); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text.at(start)))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// "16 GB": a size whose number is positive; "0 GB", "-8 GB" or a bare word is no memory size.
std::optional<QString> memoryText(const std::optional<QString>& text)
{
    // The size is set only when the text is, so the test of the first character below never
    // reaches a missing text. That test is needed beside the number: "about 16 GB" holds a
    // positive number but does not start with a digit, so it is refused, while "16 GB" passes
    // through unchanged.
    const std::optional<double> size = text ? firstNumber(*text) : std::nullopt;
    if (!size || *size <= 0 || !text->front().isDigit())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> sysctlString(const KernelValues& kernel, const QString& name)
{
    const std::optional<QByteArray> raw = kernel.value(name);
    if (!raw || raw->isEmpty())
        return std::nullopt;
    // Kernel strings usually carry a closing zero byte. The value ends at the first one, so
    // "Mac14,2" followed by a zero and leftovers gives "Mac14,2"; without a zero the whole value
    // is taken.
    const qsizetype zero = raw->indexOf('\0');
    return outsideTextValue(zero < 0 ? *raw : raw->left(zero));
}

std::optional<QString> readProductName(const DeviceRegistry& registry)
{
    const std::optional<QVariant> value = registry.productName();
    if (!value)
        return std::nullopt;
    // Raw bytes need decoding and trimming before the check, since device-tree strings are padded
    // with zeros. A value of another type goes through textValue below.
    if (value->typeId() == QMetaType::QByteArray) {
        return outsideTextValue(trimZerosAndBlanks(QString::fromUtf8(value->toByteArray())));
    }
    // A text is taken as it is, once it passes the rule for text from the machine.
    const std::optional<QString> text = textValue(*value);
    if (!text || !outsideTextValue(*text))
        return std::nullopt;
    return text;
}

std::optional<QString> readCachedMarketingName(const UserDefaults& defaults)
{
    const std::optional<QVariantMap> suite = defaults.suite(QStringLiteral("com.apple.SystemProfiler"));
    if (!suite)
        return std::nullopt;
    const std::optional<QVariantMap> names = dictionaryValue(suite->value(QStringLiteral("CPU Names")));
    if (!names)
        return std::nullopt;
    // A QVariantMap is walked in ascending key order, so "first" means the lowest key with a
    // readable text, not the order of the stored file. Unreadable values are passed over.
    for (const QVariant& value : *names) {
        if (const std::optional<QString> text = readingText(value))
            return text;
    }
    return std::nullopt;
}

std::optional<QString> readPlatformSerial(const DeviceRegistry& registry)
{
    const std::optional<QVariant> value = registry.platformSerialNumber();
    if (!value)
        return std::nullopt;
    return readingText(*value);
}

DeviceInfo readDeviceInfo(const QVariantMap& hw, const QVariantMap& sw, const DeviceSources& sources)
{
    auto text = [](const QVariantMap& item, const char* key) { return profilerText(item.value(QLatin1String(key))); };

    DeviceInfo device;
    // Set before the other names because the marketing name and isLaptop are both taken from it.
    device.machineName = text(hw, "machine_name").value_or(QStringLiteral("Mac"));

    if (auto name = readProductName(sources.registry))
        device.marketingName = *name;
    else if (auto cached = readCachedMarketingName(sources.defaults))
        device.marketingName = *cached;
    else
        device.marketingName = device.machineName;

    // The kernel is asked only when the profiler has no model, and the dash comes last.
    if (auto model = text(hw, "machine_model"))
        device.modelIdentifier = *model;
    else
        device.modelIdentifier = sysctlString(sources.kernel, QStringLiteral("hw.model")).value_or(kDash);

    device.modelNumber = text(hw, "model_number").value_or(kDash);

    if (auto chip = text(hw, "chip_type")) {
        device.chip = *chip;
    } else {
        // Without a chip name, the processor type and speed are joined by a comma. One of them
        // alone is enough; only when both are missing is the kernel's brand string read.
        QStringList known;
        if (auto type = text(hw, "cpu_type"))
            known << *type;
        if (auto speed = text(hw, "current_processor_speed"))
            known << *speed;
        if (!known.isEmpty())
            device.chip = known.join(QStringLiteral(", "));
        else
            device.chip = sysctlString(sources.kernel, QStringLiteral("machdep.cpu.brand_string")).value_or(kDash);
    }

    // Both sources go through coresText, so a processor count that it rejects ends in the dash
    // too.
    if (auto cores = coresText(hw.value(QStringLiteral("number_processors"))))
        device.cores = *cores;
    else if (auto counted = coresText(QVariant(sources.process.processorCount())))
        device.cores = *counted;
    else
        device.cores = kDash;

    // The profiler's text is kept as written, while the fallback is a byte count formatted by
    // byteCountText. The count is unsigned, so it is capped at INT64_MAX before the cast; a larger
    // one would otherwise turn negative.
    if (auto memory = memoryText(text(hw, "physical_memory")))
        device.memory = *memory;
    else if (auto bytes = readingBytes(static_cast<std::int64_t>(
                 std::min<std::uint64_t>(sources.process.physicalMemory(), INT64_MAX))))
        device.memory = byteCountText(*bytes);
    else
        device.memory = kDash;

    if (auto serial = text(hw, "serial_number"))
        device.serial = *serial;
    else
        device.serial = readPlatformSerial(sources.registry).value_or(kDash);

    // The process's own version text is the last resort here, with no dash behind it.
    device.macOS = text(sw, "os_version").value_or(sources.process.operatingSystemVersion());
    device.uptime = sources.process.systemUptime();
    // Derived from the machine name in lower case: "MacBook Air" gives true, "iMac" and the "Mac"
    // used when the name is missing give false.
    device.isLaptop = device.machineName.toLower().contains(QLatin1String("book"));
    return device;
}

} // namespace rodad
