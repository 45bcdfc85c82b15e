/*
 * Reports processor count, memory, system name and uptime. With the real root the first three ask
 * the running system; with another root they parse the files below it, and uptime is read from its
 * file in both cases. Failures end in plain fallbacks rather than errors: 1 processor, 0 bytes,
 * "Linux" or 0 seconds.
 */
#include "platform/ProcessInfo.h"

#include "platform/FileText.h"

#include <QList>
#include <QSysInfo>

#include <unistd.h>

namespace rodad {

namespace {
// The comparison is textual, so only "" and "/" count as the real root.
bool isRealRoot(const QString& root)
{
    return root.isEmpty() || root == QLatin1String("/");
}
} // namespace

LinuxProcessInfo::LinuxProcessInfo(QString root) : m_root(std::move(root)) {}

int LinuxProcessInfo::processorCount() const
{
    if (isRealRoot(m_root)) {
        const long count = ::sysconf(_SC_NPROCESSORS_ONLN);
        return count > 0 ? static_cast<int>(count) : 1;
    }
    const std::optional<QByteArray> cpuinfo = readSmallFile(underRoot(m_root, QStringLiteral("/proc/cpuinfo")));
    // The newline ties each match to the start of a line; the first line has none before it and is
    // counted separately.
    const int count = cpuinfo ? static_cast<int>(cpuinfo->count("\nprocessor") + (cpuinfo->startsWith("processor") ? 1 : 0)) : 0;
    return count > 0 ? count : 1;
}

std::uint64_t LinuxProcessInfo::physicalMemory() const
{
    if (isRealRoot(m_root)) {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        // If either value is unavailable, the code falls through to meminfo. Widening before the
        // product avoids overflow where long has 32 bits.
        if (pages > 0 && pageSize > 0)
            return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    // MemTotal:       16307028 kB
    const std::optional<QByteArray> meminfo = readSmallFile(underRoot(m_root, QStringLiteral("/proc/meminfo")));
    if (!meminfo)
        return 0;
    for (const QByteArray& line : meminfo->split('\n')) {
        if (!line.startsWith("MemTotal:"))
            continue;
        const QList<QByteArray> fields = line.mid(9).simplified().split(' ');
        bool ok = false;
        // The example line gives 16307028, times 1024 = 16698396672 bytes. An empty field fails
        // the conversion and yields 0.
        const qulonglong kib = fields.value(0).toULongLong(&ok);
        return ok ? kib * 1024 : 0;
    }
    return 0;
}

QString LinuxProcessInfo::operatingSystemVersion() const
{
    if (isRealRoot(m_root))
        return QSysInfo::prettyProductName();
    // PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"
    const std::optional<QByteArray> release = readSmallFile(underRoot(m_root, QStringLiteral("/etc/os-release")));
    if (release) {
        for (const QByteArray& line : release->split('\n')) {
            if (line.startsWith("PRETTY_NAME=")) {
                // A refused name leaves the loop and ends in "Linux".
                if (const std::optional<QString> name = outsideTextValue(line.mid(12)))
                    return QString(*name).remove(QLatin1Char('"'));
                break;
            }
        }
    }
    return QStringLiteral("Linux");
}

double LinuxProcessInfo::systemUptime() const
{
    // "12345.67 54321.00"
    const std::optional<QByteArray> uptime = readSmallFile(underRoot(m_root, QStringLiteral("/proc/uptime")), 4096);
    if (!uptime)
        return 0;
    bool ok = false;
    const double seconds = uptime->simplified().split(' ').value(0).toDouble(&ok);
    // Only the first number is used; the comparison also turns a NaN into 0.
    return ok && seconds >= 0 ? seconds : 0;
}

} // namespace rodad
