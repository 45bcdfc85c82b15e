/*
 * Reads small kernel attributes, folder listings and link targets under /sys, and builds the
 * kill-switch checks on them. What cannot be read becomes none or an empty list, so callers can
 * tell an unknown state from a real value. rfkillFoldersIn finds the folders that rfkillBlocked
 * then judges from two attribute reads.
 */
#include "platform/SysfsAttribute.h"

#include "platform/FileText.h"

#include <QDir>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rodad {

namespace {

constexpr qsizetype kMaxAttributeBytes = 4096;

} // namespace

std::optional<QString> readSysfsAttribute(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK lets the open of a FIFO return without waiting for a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    QByteArray data;
    // Checking the open descriptor, not the path, ensures that the file examined is the file read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // sysfs reports 4096 for every attribute, so read up to the limit instead of trusting the size.
        data.resize(kMaxAttributeBytes + 1);
        qsizetype filled = 0;
        while (filled < data.size()) {
            const ssize_t got = ::read(fd, data.data() + filled, static_cast<size_t>(data.size() - filled));
            if (got <= 0) {
                // Marks a failed read, so that bytes already received are dropped rather than
                // returned as a cut-off value.
                if (got < 0)
                    filled = -1;
                break;
            }
            filled += got;
        }
        // The buffer's one extra byte reveals oversize: 4096 bytes are kept, 4097 become empty
        // data and so no value.
        data.resize(filled < 0 || filled > kMaxAttributeBytes ? 0 : filled);
    }
    ::close(fd);
    return outsideTextValue(data);
}

QStringList sysfsEntries(const QString& folder)
{
    // readdir without a stat per entry: the folders of /sys/bus and /sys/class hold links only.
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(dir);
    // readdir promises no order. The sort is by text, so "1-10" comes before "1-2".
    names.sort();
    return names;
}

std::optional<QString> sysfsLinkName(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return std::nullopt;
    const QString name = QFileInfo(info.symLinkTarget()).fileName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<bool> rfkillBlocked(const QString& rfkillFolder)
{
    const std::optional<QString> soft = readSysfsAttribute(rfkillFolder + QStringLiteral("/soft"));
    const std::optional<QString> hard = readSysfsAttribute(rfkillFolder + QStringLiteral("/hard"));
    if (!soft || !hard)
        return std::nullopt;
    return *soft != QLatin1String("0") || *hard != QLatin1String("0");
}

QStringList rfkillFoldersIn(const QString& deviceFolder)
{
    QStringList folders;
    for (const QString& name : QDir(deviceFolder).entryList({QStringLiteral("rfkill*")},
                                                             QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders << deviceFolder + QLatin1Char('/') + name;
    return folders;
}

} // namespace rodad
