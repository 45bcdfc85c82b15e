#pragma once

#include "report/archive/ArchiveEntry.h"
#include "report/archive/ArchiveFolder.h"
#include "report/ReportDocument.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace rodad {

// The archive of created reports: one folder per report number holding "report.pdf" and
// the card "scheda.json". Lives on the main thread. Operations never fail loudly: a failure
// becomes lastError, which the export action and the archive window clear.
// The card of a report: the final grade, the proposal's pending counts, this version.
ArchiveEntry makeArchiveEntry(const ReportDocument& document);

class ReportArchive final : public QObject {
    Q_OBJECT

public:
    // Loads the cards of archiveFolder at once.
    explicit ReportArchive(QString archiveFolder = defaultArchiveFolder(), QObject* parent = nullptr);

    // The store of the process, created and loaded on first use.
    static ReportArchive& shared();
    // "Vexo Rodad/Archivio" in the first generic data folder of the user.
    static QString defaultArchiveFolder();
    // A card larger than this is not one of ours.
    static constexpr qint64 kMaxCardBytes = 1024 * 1024;

    const std::vector<ArchiveEntry>& entries() const { return m_entries; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    void clearLastError();

    QString archiveFolder() const { return m_folder.path(); }
    // The report's folder and its PDF, found by the card's id; neither is checked nor created.
    QUrl folderURL(const QString& id) const;
    QUrl pdfURL(const ArchiveEntry& entry) const;

    // Copies the PDF and writes the document's card into its report's folder, then reloads.
    // A second export of one report number replaces that report's files.
    void add(const ReportDocument& document, const QString& pdfPath);
    void add(const ArchiveEntry& entry, const QString& pdfPath);
    void reload();
    // Removes the report's folder; reloads after success and failure alike.
    void deleteEntry(const ArchiveEntry& entry);
    // Asks where to save and copies the archived PDF there.
    void saveCopy(const ArchiveEntry& entry);
    // Asks where to save and writes the entries, in their order, as a CSV list
    // (report/archive/ArchiveCSV.cpp); a failed write sets lastError and keeps the earlier file.
    void exportCSV(const std::vector<ArchiveEntry>& entries);
    // The other reports of the same Mac, newest first; none for an unread serial ("—").
    std::vector<ArchiveEntry> history(const QString& serial, const QString& excluding) const;

    // Later dates first; equal dates keep their order.
    static void sortNewestFirst(std::vector<ArchiveEntry>& entries);

signals:
    void entriesChanged();
    void lastErrorChanged();

private:
    void fail(const QString& prefix, const QString& description);

    ArchiveFolder m_folder;
    std::vector<ArchiveEntry> m_entries;
    std::optional<QString> m_lastError;
};

} // namespace rodad
