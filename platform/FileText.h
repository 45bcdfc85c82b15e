#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>

#include <sys/stat.h>

namespace rodad {

// Every file of outside origin (the inspected machine's files, sysfs fixtures, picked
// photos and logos, settings, documents, archive cards) is read through these: only a
// regular file is read, so a FIFO, device or socket in its place can never block or
// stream forever. The type is looked at before opening (a device is never opened),
// the open itself is non-blocking, and the type is checked again on the open file,
// so nothing swapped in between is read either.

// fd when it is open on a regular file; otherwise closes it and returns -1 (errno
// EINVAL for a file of another kind).
int keepIfRegularFile(int fd, struct stat& info);

// Opens name relative to dir (AT_FDCWD: the working folder, or an absolute name)
// read-only, non-blocking and not inherited by child processes; extraFlags adds to
// that (O_NOFOLLOW). -1 with errno unless it is a regular file.
int openRegularFileAt(int dir, const char* name, int extraFlags, struct stat& info);

// The file opened for reading; a link to a regular file is followed. Qt resource
// paths (":/...") are opened as such. None when it cannot be opened or is not a
// regular file.
std::unique_ptr<QFile> openOutsideFile(const QString& path);

// Reads a small file (sysfs, procfs, preferences, documents). None when it cannot be
// read, is not a regular file or is larger than maxBytes.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes = 4 * 1024 * 1024);

// One value read from the inspected machine (a sysfs attribute, a tool's answer, a name, a
// serial): the text trimmed of white space and line ends. None when nothing remains, or when
// what remains holds a control character (NUL, ESC, a tab or line break inside, C1) or a bidi
// embedding, override or isolate control (U+202A–U+202E, U+2066–U+2069): that is junk, not
// a reading, and it would show one value differently on screen, in a file name and on paper.
std::optional<QString> outsideTextValue(const QString& text);
// The same for bytes, decoded as UTF-8 (invalid sequences become U+FFFD).
std::optional<QString> outsideTextValue(const QByteArray& data);

// The file's value as outsideTextValue takes it; none when unreadable.
std::optional<QString> readTrimmedText(const QString& path);

// Joins a root folder and an absolute system path: ("/tmp/x", "/proc/uptime").
QString underRoot(const QString& root, const QString& absolutePath);

} // namespace rodad
