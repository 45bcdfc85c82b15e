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
// the card "scheda.json". Lives on the main thread; the cards are read on a worker thread
// and published here. Operations never fail loudly: a failure becomes lastError, which the
// export action and the archive window clear.
// The card of a report: the final grade, the proposal's pending counts, this version.
ArchiveEntry makeArchiveEntry(const ReportDocument& document);

class ReportArchive final : public QObject {
    Q_OBJECT

public:
    // Starts loading the cards of archiveFolder.
    explicit ReportArchive(QString archiveFolder = defaultArchiveFolder(), QObject* parent = nullptr);

    // The store of the process, created and loaded on first use.
    static ReportArchive& shared();
    // "Vexo Rodad/Archivio" in the first generic data folder of the user.
    static QString defaultArchiveFolder();
    // A card larger than this is not one of ours: a real one is under 2 KB, and typed texts
    // (reference, shop, operator) of several thousand letters still fit well inside.
    static constexpr qint64 kMaxCardBytes = 64 * 1024;
    // What one load reads in all: some 20,000 real cards, years of a busy shop. Cards
    // beyond it stay on disk but are not listed, so a folder of huge cards cannot take
    // the memory.
    static constexpr qint64 kMaxArchiveBytes = 32 * 1024 * 1024;

    // The entries of archiveFolder's cards, newest first, reading at most budget bytes;
    // reads and decodes on the calling thread.
    static std::vector<ArchiveEntry> loadEntries(const QString& archiveFolder, qint64 budget = kMaxArchiveBytes);

    const std::vector<ArchiveEntry>& entries() const { return m_entries; }
    // A load is running; entries() still holds the earlier list.
    bool isLoading() const { return m_loading; }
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
    // Reads the folder again on a worker thread; entries() is replaced (and entriesChanged
    // sent) on this thread when the latest load ends.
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
    quint64 m_loadNumber = 0;
    bool m_loading = false;
};

} // namespace rodad
