/*
 * Finds the first wireless network interface in sysfs and works out whether its radio is on. The
 * answer combines the kill switches with the interface's up flag, and both are three-valued: yes,
 * no or unreadable. All paths start from the given root.
 */
#include "platform/WifiInterfaces.h"

#include "platform/FileText.h"
#include "platform/SysfsAttribute.h"

#include <QFileInfo>

namespace rodad {

namespace {

constexpr quint32 kInterfaceUp = 0x1;  // IFF_UP

bool hasEntry(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so the second test is needed to count a link whose target is
    // missing.
    return info.exists() || info.isSymLink();
}

std::optional<bool> interfaceUp(const QString& folder)
{
    const std::optional<QString> flags = readSysfsAttribute(folder + QStringLiteral("/flags"));
    if (!flags)
        return std::nullopt;
    bool ok = false;
    // Base 16 accepts the "0x" prefix: "0x1003" has the lowest bit set and means up, "0x1002"
    // means down.
    const quint32 value = flags->toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return (value & kInterfaceUp) != 0;
}

// True when any of the switches blocks; none when one of them cannot be read.
std::optional<bool> anyBlocked(const QStringList& rfkillFolders)
{
    // Without any switch the answer stays false, so a machine that has none counts as unblocked.
    bool blocked = false;
    for (const QString& folder : rfkillFolders) {
        const std::optional<bool> state = rfkillBlocked(folder);
        if (!state)
            return std::nullopt;
        blocked = blocked || *state;
    }
    return blocked;
}

} // namespace

SysfsWifiInterfaces::SysfsWifiInterfaces(QString root) : m_root(std::move(root)) {}

std::optional<WifiInterfaceState> SysfsWifiInterfaces::defaultInterface() const
{
    const QString net = underRoot(m_root, QStringLiteral("/sys/class/net"));
    for (const QString& name : sysfsEntries(net)) {
        const QString folder = net + QLatin1Char('/') + name;
        if (!hasEntry(folder + QStringLiteral("/wireless")) && !hasEntry(folder + QStringLiteral("/phy80211")))
            continue;

        // The radio's own switches sit in its phy folder; older drivers only have the global ones.
        QStringList switches = rfkillFoldersIn(folder + QStringLiteral("/phy80211"));
        if (switches.isEmpty()) {
            const QString rfkill = underRoot(m_root, QStringLiteral("/sys/class/rfkill"));
            for (const QString& entry : sysfsEntries(rfkill)) {
                const QString candidate = rfkill + QLatin1Char('/') + entry;
                if (readSysfsAttribute(candidate + QStringLiteral("/type")) == QStringLiteral("wlan"))
                    switches << candidate;
            }
        }
        const std::optional<bool> blocked = anyBlocked(switches);
        const std::optional<bool> up = interfaceUp(folder);
        std::optional<bool> powered;
        // One definite "off" is enough even if the other state is unreadable; "on" needs both
        // known. Unblocked with unreadable flags leaves powered empty.
        if (blocked == true || up == false)
            powered = false;
        else if (blocked && up)
            powered = true;
        return WifiInterfaceState{name, powered};
    }
    return std::nullopt;
}

} // namespace rodad
