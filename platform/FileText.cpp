/*
 * Opens and reads files by descriptor so that the kind of file is checked on the very file that is
 * read, then cleans the text found in them. openRegularFileAt() looks, opens and checks again;
 * openOutsideFile() wraps the descriptor in a QFile, and the small-file and text readers build on
 * that.
 */
#include "platform/FileText.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace rodad {

int keepIfRegularFile(int fd, struct stat& info)
{
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A regular mode at this point means fstat itself failed, so its errno is kept. It is
        // saved first because close() may overwrite errno.
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int openRegularFileAt(int dir, const char* name, int extraFlags, struct stat& info)
{
    // The look has to treat links as the open will: with O_NOFOLLOW the link itself is examined
    // and refused as not regular, otherwise its target is.
    const int statFlags = (extraFlags & O_NOFOLLOW) != 0 ? AT_SYMLINK_NOFOLLOW : 0;
    if (::fstatat(dir, name, &info, statFlags) != 0)
        return -1;
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    // O_NONBLOCK: should a FIFO take the file's place after the look, the open still returns.
    return keepIfRegularFile(::openat(dir, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags), info);
}

std::unique_ptr<QFile> openOutsideFile(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    // Qt resources live inside the program and have no descriptor to check.
    if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1String("qrc:")))
        return file->open(QIODevice::ReadOnly) ? std::move(file) : nullptr;
    struct stat info {};
    const int fd = openRegularFileAt(AT_FDCWD, QFile::encodeName(path).constData(), 0, info);
    if (fd < 0)
        return nullptr;
    // AutoCloseHandle passes the descriptor to the QFile once the open succeeds; until then it
    // must be closed here.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes)
{
    const std::unique_ptr<QFile> file = openOutsideFile(path);
    if (!file)
        return std::nullopt;
    // sysfs and procfs report a size of 4096 or 0, so read up to the limit rather than trusting size().
    QByteArray data = file->read(maxBytes + 1);
    // One byte more than allowed was requested, so with a limit of 4096 a result of 4097 bytes
    // reveals a file that is too large, while exactly 4096 is accepted. An empty file gives empty
    // data, not none.
    if (data.size() > maxBytes || file->error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

std::optional<QString> outsideTextValue(const QString& value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Trimming came first, so "abc\n" passes as "abc" while "a\tb" is refused.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        const bool bidi = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        if (control || bidi)
            return std::nullopt;
    }
    return text;
}

std::optional<QString> outsideTextValue(const QByteArray& data)
{
    return outsideTextValue(QString::fromUtf8(data));
}

std::optional<QString> readTrimmedText(const QString& path)
{
    const std::optional<QByteArray> data = readSmallFile(path, 64 * 1024);
    if (!data)
        return std::nullopt;
    return outsideTextValue(*data);
}

QString underRoot(const QString& root, const QString& absolutePath)
{
    if (root.isEmpty() || root == QLatin1String("/"))
        return absolutePath;
    QString base = root;
    // Trailing slashes go because absolutePath brings its own: "/tmp/x/" and "/proc/uptime" give
    // "/tmp/x/proc/uptime".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + absolutePath;
}

} // namespace rodad
