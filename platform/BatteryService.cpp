#include "platform/BatteryService.h"

#include "platform/FileText.h"

#include <QDir>
#include <QDirIterator>

#include <cmath>
#include <queue>
#include <vector>

namespace rodad {

namespace {

const QString kPowerSupply = QStringLiteral("/sys/class/power_supply");

// A machine has a battery, a charger or two and the batteries of a few wireless devices:
// only the first supplies by name are read, and only their names are kept while the folder
// is listed, so a folder of thousands costs neither memory nor thousands of reads.
constexpr size_t kMaxPowerSupplies = 64;
// A sysfs attribute is never longer than a memory page.
constexpr qint64 kMaxAttributeBytes = 4096;

// The folder's first supplies by name.
QStringList powerSupplyNames(const QString& folder)
{
    // The largest of the names kept so far on top, to be dropped for a smaller one.
    std::priority_queue<QString> first;
    QDirIterator entries(folder, QDir::Dirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (first.size() < kMaxPowerSupplies) {
            first.push(name);
        } else if (name < first.top()) {
            first.pop();
            first.push(name);
        }
    }
    QStringList names;
    for (; !first.empty(); first.pop())
        names.prepend(first.top());
    return names;
}

// A whole, non-negative number written by the kernel; anything else counts as missing.
std::optional<qint64> parseCount(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> roundedCount(double value)
{
    if (!std::isfinite(value) || value < 0 || value > 9.0e18)
        return std::nullopt;
    return static_cast<qint64>(std::llround(value));
}

// One folder of the power-supply class.
class Supply {
public:
    explicit Supply(QString folder) : m_folder(std::move(folder)) {}

    std::optional<QString> text(const char* attribute) const
    {
        const std::optional<QByteArray> data =
            readSmallFile(m_folder + QLatin1Char('/') + QLatin1String(attribute), kMaxAttributeBytes);
        return data ? outsideTextValue(*data) : std::nullopt;
    }

    std::optional<qint64> count(const char* attribute) const
    {
        const std::optional<QString> value = text(attribute);
        return value ? parseCount(*value) : std::nullopt;
    }

    // mAh from charge_* (µAh), or from energy_* (µWh) over the design voltage (µV).
    std::optional<qint64> milliampHours(const char* charge, const char* energy) const
    {
        if (const std::optional<qint64> microampHours = count(charge))
            return roundedCount(static_cast<double>(*microampHours) / 1000.0);
        const std::optional<qint64> microwattHours = count(energy);
        const std::optional<qint64> microvolts = count("voltage_min_design");
        if (!microwattHours || !microvolts || *microvolts == 0)
            return std::nullopt;
        return roundedCount(static_cast<double>(*microwattHours) / static_cast<double>(*microvolts) * 1000.0);
    }

private:
    QString m_folder;
};

void put(QVariantMap& properties, const char* key, const std::optional<qint64>& value)
{
    if (value)
        properties.insert(QLatin1String(key), QVariant(*value));
}

bool isMainsType(const QString& type)
{
    // Older kernels name USB Type-C and PD chargers "USB_C", "USB_PD", "USB_PD_DRP".
    return type == QLatin1String("Mains") || type == QLatin1String("USB") || type.startsWith(QLatin1String("USB_"));
}

} // namespace

SysfsBatteryService::SysfsBatteryService(QString root) : m_root(std::move(root)) {}

std::optional<QVariantMap> SysfsBatteryService::properties() const
{
    const QDir folder(underRoot(m_root, kPowerSupply));
    std::optional<Supply> battery;
    std::vector<Supply> mains;
    for (const QString& name : powerSupplyNames(folder.path())) {
        Supply supply(folder.filePath(name));
        const QString type = supply.text("type").value_or(QString());
        if (type == QLatin1String("Battery")) {
            // Mice and keyboards report their own batteries with scope "Device".
            if (!battery && supply.text("scope") != QStringLiteral("Device"))
                battery = supply;
        } else if (isMainsType(type)) {
            mains.push_back(supply);
        }
    }
    if (!battery)
        return std::nullopt;

    QVariantMap properties;
    const std::optional<qint64> present = battery->count("present");
    properties.insert(QStringLiteral("BatteryInstalled"), !present || *present != 0);
    put(properties, "CycleCount", battery->count("cycle_count"));
    put(properties, "DesignCapacity", battery->milliampHours("charge_full_design", "energy_full_design"));
    put(properties, "AppleRawMaxCapacity", battery->milliampHours("charge_full", "energy_full"));
    if (const std::optional<qint64> percent = battery->count("capacity")) {
        put(properties, "CurrentCapacity", percent);
        put(properties, "MaxCapacity", qint64{100});
    }
    if (const std::optional<qint64> tenths = battery->count("temp"); tenths && *tenths < INT64_MAX / 10)
        put(properties, "Temperature", *tenths * 10);
    if (const std::optional<QString> status = battery->text("status"))
        properties.insert(QStringLiteral("IsCharging"), *status == QLatin1String("Charging"));
    if (const std::optional<QString> serial = battery->text("serial_number"))
        properties.insert(QStringLiteral("Serial"), *serial);

    std::optional<bool> external;
    std::optional<qint64> watts;
    for (const Supply& supply : mains) {
        const std::optional<qint64> online = supply.count("online");
        if (!online)
            continue;
        external = external.value_or(false) || *online != 0;
        const std::optional<qint64> microvolts = supply.count("voltage_max");
        const std::optional<qint64> microamps = supply.count("current_max");
        if (*online != 0 && !watts && microvolts && microamps && *microvolts > 0 && *microamps > 0)
            watts = roundedCount(static_cast<double>(*microvolts) * static_cast<double>(*microamps) / 1.0e12);
    }
    if (external)
        properties.insert(QStringLiteral("ExternalConnected"), *external);
    if (watts)
        properties.insert(QStringLiteral("AdapterDetails"), QVariantMap{{QStringLiteral("Watts"), *watts}});
    return properties;
}

} // namespace rodad
