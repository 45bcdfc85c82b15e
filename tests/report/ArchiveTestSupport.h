#pragma once

#include "report/archive/ArchiveEntry.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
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

inline QDateTime utc(int year, int month, int day, int hour = 10, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes a folder refuse changes to what it holds while the object lives, also for root,
// which ignores permission bits (so root gets the immutable flag instead).
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : m_path(QFile::encodeName(path))
    {
        if (::geteuid() != 0) {
            m_locked = ::chmod(m_path.constData(), 0555) == 0;
            return;
        }
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_locked = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~LockedFolder()
    {
        if (!m_locked)
            return;
        if (::geteuid() != 0) {
            ::chmod(m_path.constData(), 0755);
            return;
        }
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool isLocked() const { return m_locked; }

private:
    QByteArray m_path;
    bool m_locked = false;
};

} // namespace archivetest
