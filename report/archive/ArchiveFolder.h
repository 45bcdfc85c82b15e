#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace rodad {

// The file system's description of a failure; none when the operation worked.
using FileError = std::optional<QString>;

// The files of the archive folder. Every name below the folder is opened relative to
// it without following symbolic links, so nothing found inside can lead outside it.
// Files are replaced through a temporary file in the same folder, so a failed copy or
// write leaves the earlier file as it was. Only regular files are read.
class ArchiveFolder {
public:
    explicit ArchiveFolder(QString path);
    const QString& path() const { return m_path; }

    // Calls take(item folder's name, contents) for every item that has item/file as a
    // regular file of at most maxBytes, in the order of the folder's listing, until
    // budget bytes have been read in all: a file that would pass the budget is not read.
    // The contents are valid only during the call. Nothing when the folder cannot be read.
    using ItemReader = std::function<void(const char* item, QByteArrayView bytes)>;
    void readEachItem(const char* file, qint64 maxBytes, qint64 budget, const ItemReader& take) const;
    // The names readEachItem would visit, in the same order.
    std::vector<QByteArray> itemNames() const;
    // The same for the given items only, with a budget shared by several callers at once
    // (which of them reads first is not fixed). False when a file was left unread because
    // it would have passed what was left of the budget.
    bool readItems(const QByteArray* items, size_t count, const char* file, qint64 maxBytes,
                   std::atomic<qint64>& budget, const ItemReader& take) const;

    // Puts a copy of the file at sourcePath as item/copiedFile and bytes as item/writtenFile,
    // creating the folders as needed. Both are written in full before either is put in
    // place, and on any failure the earlier files are put back (a folder this call created
    // is removed), so the item holds its earlier pair or the new pair, never one of each.
    FileError replacePair(const QString& item, const char* copiedFile, const QString& sourcePath,
                          const char* writtenFile, const QByteArray& bytes) const;
    // Copies item/file to targetPath, replacing what is there only once the copy is complete.
    FileError copyOut(const QString& item, const char* file, const QString& targetPath) const;
    // Removes the item and all it holds; a link is removed itself, never followed.
    FileError removeItem(const QString& item) const;

private:
    QString m_path;
};

} // namespace rodad
