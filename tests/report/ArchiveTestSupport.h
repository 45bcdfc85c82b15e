#pragma once

#include "report/archive/ArchiveEntry.h"
#include "report/archive/ReportArchive.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

namespace archivetest {

inline rodad::ArchiveEntry sampleEntry(const QString& id, const QDateTime& date,
                                       const QString& serial = QStringLiteral("C02XK1ABCDEF"))
{
    rodad::ArchiveEntry entry;
    entry.id = id;
    entry.date = date;
    entry.serial = serial;
    entry.model = QStringLiteral("MacBook Air (M2, 2022)");
    entry.chip = QStringLiteral("Apple M2");
    entry.memory = QStringLiteral("8 GB");
    entry.storage = QStringLiteral("256,06 GB");
    entry.macOS = QStringLiteral("macOS 14.5 (23F79)");
    entry.grade = QStringLiteral("B");
    entry.gradeTitle = QStringLiteral("Grado B · Buone condizioni");
    entry.reference = QStringLiteral("Permuta 42 «ufficio»");
    entry.shopName = QStringLiteral("Bottega Mac");
    entry.operatorName = QStringLiteral("Giulia");
    entry.battery = QStringLiteral("Normale · 91% · 212 cicli");
    entry.failedTests = {QStringLiteral("Wi\u2011Fi"), QStringLiteral("Porte")};
    entry.pendingTests = 2;
    entry.pendingChecks = 1;
    entry.appVersion = QStringLiteral("1.0");
    return entry;
}

// Lets the event loop run until the archive's latest load has published its entries.
inline bool settled(const rodad::ReportArchive& archive)
{
    return QTest::qWaitFor([&archive] { return !archive.isLoading(); }, 60000);
}

inline QDateTime utc(int year, int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// Central European time written as a POSIX rule, so no time-zone database is needed:
// 3 March is winter time, one hour ahead of UTC.
inline constexpr char kRomeLikeZone[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// The program's language and the system's time zone for one test, then the earlier ones.
class ForeignLocaleInZone {
public:
    explicit ForeignLocaleInZone(const char* zone)
    {
        if (const char* earlier = std::getenv("TZ"))
            m_zone = earlier;
        ::setenv("TZ", zone, 1);
        ::tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~ForeignLocaleInZone()
    {
        if (m_zone)
            ::setenv("TZ", m_zone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        QLocale::setDefault(m_locale);
    }

private:
    std::optional<std::string> m_zone;
    QLocale m_locale;
};

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes a folder refuse changes to what it holds while the object lives, also for root.
// The folder becomes read-only by its mode; root passes mode checks through
// CAP_DAC_OVERRIDE, so as root this thread also drops that capability from its effective
// set while the lock lasts (it stays permitted and comes back in the destructor). Unlike
// the immutable attribute, this works on every file system, tmpfs included.
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : m_path(QFile::encodeName(path))
    {
        if (::chmod(m_path.constData(), 0555) != 0)
            return;
        m_locked = ::geteuid() != 0 || setDacOverride(false);
    }
    ~LockedFolder()
    {
        if (::geteuid() == 0)
            setDacOverride(true);
        ::chmod(m_path.constData(), 0755);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool isLocked() const { return m_locked; }

private:
    static bool setDacOverride(bool effective)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
        if (::syscall(SYS_capget, &header, data) != 0)
            return false;
        const unsigned bit = 1u << CAP_DAC_OVERRIDE;
        if (effective)
            data[0].effective |= data[0].permitted & bit;
        else
            data[0].effective &= ~bit;
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    QByteArray m_path;
    bool m_locked = false;
};

} // namespace archivetest
