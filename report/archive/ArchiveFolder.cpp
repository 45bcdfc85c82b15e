#include "report/archive/ArchiveFolder.h"

#include "platform/FileErrorText.h"
#include "platform/FileText.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rodad {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

FileError described(int error)
{
    if (error == 0)
        return std::nullopt;
    return fileErrorReason(error);
}

int openFolder(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A folder directly inside dir; a link in its place is refused (ELOOP), not followed.
int openSubfolder(int dir, const char* name)
{
    return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// O_NONBLOCK keeps a FIFO from stalling the open.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// A regular file directly inside dir.
int openRegularFile(int dir, const char* name, struct stat& info)
{
    return openRegularFileAt(dir, name, O_NOFOLLOW, info);
}

// A regular file in a folder directly inside dir, refusing a link anywhere on the way:
// one call where the kernel has openat2, two opens otherwise.
int openRegularFileInFolder(int dir, const char* folder, const char* name, struct stat& info)
{
    static std::atomic<bool> hasOpenat2{true};
    if (hasOpenat2) {
        open_how how{};
        how.flags = kReadFlags;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        const QByteArray path = QByteArray(folder) + '/' + name;
        const int fd = int(::syscall(SYS_openat2, dir, path.constData(), &how, sizeof how));
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return keepIfRegularFile(fd, info);
        hasOpenat2 = false;  // an older kernel, or a sandbox that refuses the call
    }
    const Descriptor inner(openSubfolder(dir, folder));
    if (!inner.isOpen())
        return -1;
    return openRegularFile(inner.get(), name, info);
}

int writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

int copyAll(int from, int to)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (const int error = writeAll(to, buffer, static_cast<size_t>(got)))
            return error;
    }
}

// Fills a new temporary file beside name in dir and closes it; its name is left in
// temporary. Returns errno, 0 on success (no temporary is left on failure).
int stageFile(int dir, const QByteArray& name, const std::function<int(int)>& fill, QByteArray& temporary)
{
    Descriptor file;
    for (int attempt = 0; attempt < 16 && !file.isOpen(); ++attempt) {
        temporary = '.' + name + ".tmp-"
                    + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        file.reset(::openat(dir, temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.isOpen() && errno != EEXIST)
            return errno;
    }
    if (!file.isOpen())
        return EEXIST;
    int error = fill(file.get());
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    if (::close(file.release()) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlinkat(dir, temporary.constData(), 0);
    return error;
}

// Fills a new temporary file beside name in dir, then renames it over name, so the old
// file stays whole until the new one is complete. Returns errno, 0 on success.
int replaceAtomically(int dir, const QByteArray& name, const std::function<int(int)>& fill)
{
    QByteArray temporary;
    if (const int error = stageFile(dir, name, fill, temporary))
        return error;
    if (::renameat(dir, temporary.constData(), dir, name.constData()) == 0)
        return 0;
    const int error = errno;
    ::unlinkat(dir, temporary.constData(), 0);
    return error;
}

// One file of a pair: staged under a temporary name, then put in place.
struct PairFile {
    QByteArray name;
    std::function<int(int)> fill;
    QByteArray temporary;
    bool staged = false;
    bool placed = false;
    bool exchanged = false;  // the temporary name now holds the earlier file
};

// Puts a staged file in place. An earlier regular file is exchanged with it rather than
// overwritten, so it can be put back should the other file of the pair fail.
int putInPlace(int dir, PairFile& file)
{
    struct stat info {};
    if (::fstatat(dir, file.name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
        if (::renameat2(dir, file.temporary.constData(), dir, file.name.constData(), RENAME_EXCHANGE) == 0) {
            file.placed = file.exchanged = true;
            return 0;
        }
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        // A file system without exchange: the earlier file is simply replaced.
    }
    if (::renameat(dir, file.temporary.constData(), dir, file.name.constData()) != 0)
        return errno;
    file.placed = true;
    return 0;
}

// Stages every file in full, then puts them in place; on any failure what was put in
// place is taken back, so dir keeps its earlier files or has all the new ones.
int replaceTogether(int dir, std::vector<PairFile>& files)
{
    int error = 0;
    for (PairFile& file : files) {
        if ((error = stageFile(dir, file.name, file.fill, file.temporary)) != 0)
            break;
        file.staged = true;
    }
    for (PairFile& file : files) {
        if (error != 0 || (error = putInPlace(dir, file)) != 0)
            break;
    }
    for (auto file = files.rbegin(); error != 0 && file != files.rend(); ++file) {
        if (file->exchanged)
            ::renameat2(dir, file->temporary.constData(), dir, file->name.constData(), RENAME_EXCHANGE);
        else if (file->placed)
            ::unlinkat(dir, file->name.constData(), 0);
    }
    // What is left under a temporary name is an earlier file or a new one not kept.
    for (const PairFile& file : files) {
        if (file.staged && (file.exchanged || !file.placed))
            ::unlinkat(dir, file.temporary.constData(), 0);
    }
    return error;
}

int removeTree(int parent, const char* name)
{
    if (::unlinkat(parent, name, 0) == 0)
        return 0;
    if (errno != EISDIR)
        return errno;
    const int fd = openSubfolder(parent, name);
    if (fd < 0)
        return errno;
    DirHandle dir(::fdopendir(fd));
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    errno = 0;
    while (const dirent* item = ::readdir(dir.get())) {
        const QByteArrayView itemName(item->d_name);
        if (itemName == "." || itemName == "..")
            continue;
        if (const int error = removeTree(::dirfd(dir.get()), item->d_name))
            return error;
        errno = 0;
    }
    if (errno != 0)
        return errno;
    dir.reset();
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Creates the folder and its missing parents; existing ones are fine.
int makeFolders(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    for (qsizetype slash = encoded.indexOf('/', 1); ; slash = encoded.indexOf('/', slash + 1)) {
        const QByteArray prefix = slash < 0 ? encoded : encoded.left(slash);
        if (!prefix.isEmpty() && ::mkdir(prefix.constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            return 0;
    }
}

// The item folder directly inside the archive folder, not followed when it is a link.
int openItemFolder(const QString& archive, const QString& item)
{
    const int base = openFolder(archive);
    if (base < 0)
        return -1;
    const int fd = openSubfolder(base, QFile::encodeName(item).constData());
    const int error = errno;
    ::close(base);
    errno = error;  // the caller reports why the item did not open
    return fd;
}

} // namespace

ArchiveFolder::ArchiveFolder(QString path) : m_path(std::move(path)) {}

namespace {

// Names in the folder's listing that may be items: neither "." nor ".." nor a regular
// file or link.
bool mayBeItem(const dirent& item)
{
    const QByteArrayView name(item.d_name);
    return name != "." && name != ".." && item.d_type != DT_REG && item.d_type != DT_LNK;
}

struct ItemRead {
    bool started = false;   // the file passed the checks and reading began
    bool complete = false;  // no read failed
    qsizetype total = 0;
};

// item/file as a regular file into bytes, no more than the size its opening shows; that
// size must be at most maxBytes and be granted by the budget.
ItemRead readItemFile(int base, const char* item, const char* file, qint64 maxBytes,
                      const std::function<bool(qint64 size)>& grant, QByteArray& bytes)
{
    struct stat info {};
    const Descriptor card(openRegularFileInFolder(base, item, file, info));
    if (!card.isOpen() || info.st_size > maxBytes || !grant(info.st_size))
        return {};
    // No more than the size seen: a file that grows meanwhile cannot make us read more.
    if (bytes.size() < info.st_size)
        bytes.resize(static_cast<qsizetype>(info.st_size));
    ItemRead read{true, true, 0};
    while (read.total < info.st_size) {
        const ssize_t got =
            ::read(card.get(), bytes.data() + read.total, static_cast<size_t>(info.st_size - read.total));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            read.complete = false;
            break;
        }
        read.total += got;
    }
    return read;
}

} // namespace

void ArchiveFolder::readEachItem(const char* file, qint64 maxBytes, qint64 budget, const ItemReader& take) const
{
    const int fd = openFolder(m_path);
    if (fd < 0)
        return;
    DirHandle dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return;
    }
    const int base = ::dirfd(dir.get());
    // One buffer for every file: most cards are about the same size.
    QByteArray bytes;
    const auto fits = [&budget](qint64 size) { return size <= budget; };
    while (const dirent* item = ::readdir(dir.get())) {
        if (!mayBeItem(*item))
            continue;
        const ItemRead read = readItemFile(base, item->d_name, file, maxBytes, fits, bytes);
        budget -= read.total;
        if (read.complete)
            take(item->d_name, QByteArrayView(bytes.constData(), read.total));
    }
}

std::vector<QByteArray> ArchiveFolder::itemNames() const
{
    std::vector<QByteArray> names;
    const int fd = openFolder(m_path);
    if (fd < 0)
        return names;
    DirHandle dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* item = ::readdir(dir.get())) {
        if (mayBeItem(*item))
            names.emplace_back(item->d_name);
    }
    return names;
}

bool ArchiveFolder::readItems(const QByteArray* items, size_t count, const char* file, qint64 maxBytes,
                              std::atomic<qint64>& budget, const ItemReader& take) const
{
    const Descriptor base(openFolder(m_path));
    if (!base.isOpen())
        return true;
    bool withinBudget = true;
    const auto fits = [&budget, &withinBudget](qint64 size) {
        if (budget.fetch_sub(size) >= size)
            return true;
        budget.fetch_add(size);
        withinBudget = false;
        return false;
    };
    QByteArray bytes;
    for (size_t i = 0; i < count; ++i) {
        const ItemRead read = readItemFile(base.get(), items[i].constData(), file, maxBytes, fits, bytes);
        if (read.complete)
            take(items[i].constData(), QByteArrayView(bytes.constData(), read.total));
    }
    return withinBudget;
}

FileError ArchiveFolder::replacePair(const QString& item, const char* copiedFile, const QString& sourcePath,
                                     const char* writtenFile, const QByteArray& bytes) const
{
    struct stat sourceInfo {};
    const Descriptor source(openRegularFileAt(AT_FDCWD, QFile::encodeName(sourcePath).constData(), 0, sourceInfo));
    if (!source.isOpen())
        return described(errno);
    if (const int error = makeFolders(m_path))
        return described(error);
    const Descriptor base(openFolder(m_path));
    if (!base.isOpen())
        return described(errno);
    const QByteArray name = QFile::encodeName(item);
    const bool created = ::mkdirat(base.get(), name.constData(), 0777) == 0;
    if (!created && errno != EEXIST)
        return described(errno);

    const Descriptor folder(openSubfolder(base.get(), name.constData()));
    int error = folder.isOpen() ? 0 : errno;
    if (error == 0) {
        std::vector<PairFile> files(2);
        files[0].name = copiedFile;
        files[0].fill = [&source](int target) { return copyAll(source.get(), target); };
        files[1].name = writtenFile;
        files[1].fill = [&bytes](int target) {
            return writeAll(target, bytes.constData(), static_cast<size_t>(bytes.size()));
        };
        error = replaceTogether(folder.get(), files);
    }
    if (error != 0 && created)
        removeTree(base.get(), name.constData());
    return described(error);
}

FileError ArchiveFolder::copyOut(const QString& item, const char* file,
                                 const QString& targetPath) const
{
    const Descriptor folder(openItemFolder(m_path, item));
    if (!folder.isOpen())
        return described(errno);
    struct stat info {};
    const Descriptor source(openRegularFile(folder.get(), file, info));
    if (!source.isOpen())
        return described(errno);
    const QFileInfo target(targetPath);
    const Descriptor targetFolder(openFolder(target.absolutePath()));
    if (!targetFolder.isOpen())
        return described(errno);
    return described(replaceAtomically(targetFolder.get(), QFile::encodeName(target.fileName()),
                                       [&source](int copy) { return copyAll(source.get(), copy); }));
}

FileError ArchiveFolder::removeItem(const QString& item) const
{
    const Descriptor base(openFolder(m_path));
    if (!base.isOpen())
        return described(errno);
    return described(removeTree(base.get(), QFile::encodeName(item).constData()));
}

} // namespace rodad
