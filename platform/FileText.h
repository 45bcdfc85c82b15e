#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace rodad {

// Reads a small system file (sysfs, procfs, preferences). None when it cannot be read
// or is larger than maxBytes, so a broken fixture or device node never stalls a reader.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes = 4 * 1024 * 1024);

// The file's text trimmed of white space and line ends; none when unreadable or empty.
std::optional<QString> readTrimmedText(const QString& path);

// Joins a root folder and an absolute system path: ("/tmp/x", "/proc/uptime").
QString underRoot(const QString& root, const QString& absolutePath);

} // namespace rodad
