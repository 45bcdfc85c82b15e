#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace rodad {

// The file system's description of a failure; none when the operation worked.
using FileError = std::optional<QString>;

// The files of the archive folder. Every name below the folder is opened relative to
// it without following symbolic links, so nothing found inside can lead outside it.
// Files are replaced through a temporary file in the same folder, so a failed copy or
// write leaves the earlier file as it was.
class ArchiveFolder {
public:
    explicit ArchiveFolder(QString path);
    const QString& path() const { return m_path; }

    // The contents of item/file for every item that has it as a regular file of at most
    // maxBytes, in the order of the folder's listing. Empty when the folder cannot be read.
    std::vector<QByteArray> readEachItem(const char* file, qint64 maxBytes) const;

    // Creates the archive folder and the item folder inside it (existing ones are kept).
    FileError makeItemFolder(const QString& item) const;
    // Replaces item/file with a copy of the file at sourcePath, or with bytes.
    FileError replaceWithCopy(const QString& item, const char* file, const QString& sourcePath) const;
    FileError replaceWithBytes(const QString& item, const char* file, const QByteArray& bytes) const;
    // Copies item/file to targetPath, replacing what is there only once the copy is complete.
    FileError copyOut(const QString& item, const char* file, const QString& targetPath) const;
    // Removes the item and all it holds; a link is removed itself, never followed.
    FileError removeItem(const QString& item) const;

private:
    QString m_path;
};

} // namespace rodad
