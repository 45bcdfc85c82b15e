#include "platform/UsbDevices.h"

#include "platform/FileText.h"
#include "platform/SysfsAttribute.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace rodad {

namespace {

struct PortPath {
    std::vector<unsigned> numbers;  // bus, then one port per hub level
    QString entry;
};

// "3-1.4.2" → {3, 1, 4, 2}; none for root hubs ("usb3"), interfaces ("3-1:1.0") and junk.
std::optional<PortPath> portPath(const QString& entry)
{
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    if (dash <= 0 || entry.contains(QLatin1Char(':')))
        return std::nullopt;
    PortPath path{{}, entry};
    QStringList parts{entry.left(dash)};
    parts += entry.mid(dash + 1).split(QLatin1Char('.'));
    for (const QString& part : parts) {
        bool ok = false;
        const unsigned number = part.toUInt(&ok, 10);
        if (!ok || part.isEmpty() || !part.front().isDigit())
            return std::nullopt;
        path.numbers.push_back(number);
    }
    return path;
}

} // namespace

SysfsUsbDevices::SysfsUsbDevices(QString root) : m_root(std::move(root)) {}

QStringList SysfsUsbDevices::deviceNames() const
{
    const QString devices = underRoot(m_root, QStringLiteral("/sys/bus/usb/devices"));
    std::vector<PortPath> paths;
    for (const QString& entry : sysfsEntries(devices)) {
        if (std::optional<PortPath> path = portPath(entry))
            paths.push_back(std::move(*path));
    }
    // A hub's path is a prefix of its devices' paths, so this order is depth first, hub first.
    std::sort(paths.begin(), paths.end(),
              [](const PortPath& a, const PortPath& b) { return a.numbers < b.numbers; });

    QStringList names;
    for (const PortPath& path : paths) {
        if (const std::optional<QString> product =
                readSysfsAttribute(devices + QLatin1Char('/') + path.entry + QStringLiteral("/product")))
            names << *product;
    }
    return names;
}

} // namespace rodad
