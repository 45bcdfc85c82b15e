#include "report/archive/ReportArchive.h"

#include "app/AppInfo.h"
#include "engine/Formatting.h"
#include "platform/Dialogs.h"
#include "platform/FileErrorText.h"

#include <QFile>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace rodad {

namespace {

const char kPdfName[] = "report.pdf";
const char kCardName[] = "scheda.json";

// Operations only ever address folders directly inside the archive folder, and only
// ids the file system can hold as a folder name of their own: at most 255 bytes, and
// converted back to the same id (two ids with lone surrogates would share one folder).
FileError refuseUnsafe(const QString& id)
{
    if (!isSafeArchiveID(id))
        return fileErrorReason(EINVAL);
    const QByteArray name = QFile::encodeName(id);
    if (name.size() > 255)
        return fileErrorReason(ENAMETOOLONG);
    if (QFile::decodeName(name) != id)
        return fileErrorReason(EILSEQ);
    return std::nullopt;
}

} // namespace

ArchiveEntry makeArchiveEntry(const ReportDocument& document)
{
    const DeviceInfo& device = document.snapshot.device;
    const std::optional<std::int64_t> capacity = document.snapshot.storage.capacity;
    ArchiveEntry entry;
    entry.id = document.reportID;
    entry.date = document.date;
    entry.serial = device.serial;
    entry.model = device.marketingName;
    entry.chip = device.chip;
    entry.memory = device.memory;
    entry.storage = capacity ? byteCountText(*capacity) : QStringLiteral("\u2014");
    entry.macOS = device.macOS;
    entry.grade = rawValue(document.grade);
    entry.gradeTitle = gradeTitle(document.grade);
    entry.reference = document.reference;
    entry.shopName = document.shop.name;
    entry.operatorName = document.shop.operatorName;
    entry.battery = document.snapshot.battery.summary();
    for (const TestEntry& failed : document.tests.failed())
        entry.failedTests.append(testTitle(failed.id));
    entry.pendingTests = document.suggested.pendingTests;
    entry.pendingChecks = document.suggested.pendingChecks;
    entry.appVersion = appVersionString();
    return entry;
}

ReportArchive::ReportArchive(QString archiveFolder, QObject* parent)
    : QObject(parent), m_folder(std::move(archiveFolder))
{
    reload();
}

ReportArchive& ReportArchive::shared()
{
    // Never destroyed: it lives as long as the process.
    static ReportArchive* const instance = new ReportArchive();
    return *instance;
}

QString ReportArchive::defaultArchiveFolder()
{
    QString base = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).value(0);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base + QStringLiteral("/Vexo Rodad/Archivio");
}

void ReportArchive::clearLastError()
{
    if (!m_lastError)
        return;
    m_lastError.reset();
    emit lastErrorChanged();
}

QUrl ReportArchive::folderURL(const QString& id) const
{
    return QUrl::fromLocalFile(m_folder.path() + QLatin1Char('/') + id + QLatin1Char('/'));
}

QUrl ReportArchive::pdfURL(const ArchiveEntry& entry) const
{
    return QUrl::fromLocalFile(m_folder.path() + QLatin1Char('/') + entry.id + QLatin1Char('/')
                               + QLatin1String(kPdfName));
}

void ReportArchive::add(const ReportDocument& document, const QString& pdfPath)
{
    add(makeArchiveEntry(document), pdfPath);
}

void ReportArchive::add(const ArchiveEntry& entry, const QString& pdfPath)
{
    FileError error = refuseUnsafe(entry.id);
    if (!error)
        error = m_folder.replacePair(entry.id, kPdfName, pdfPath, kCardName, encodeArchiveCard(entry));
    if (error) {
        fail(QStringLiteral("Il PDF è stato creato, ma non è stato possibile salvarlo nell'archivio: "),
             *error);
        return;
    }
    reload();
}

namespace {

// The card's entry when it is one of ours and sits in the folder of its own id. A card
// found in a folder of another name (a copy made by hand) is skipped like a broken one:
// its id would lead delete and copy to the other report's folder.
void keepIfOurs(const char* item, QByteArrayView bytes, std::vector<ArchiveEntry>& entries)
{
    std::optional<ArchiveEntry> entry = decodeArchiveCard(bytes);
    if (entry && entry->id == QFile::decodeName(item) && !refuseUnsafe(entry->id))
        entries.push_back(std::move(*entry));
}

struct ReadRun {
    std::vector<ArchiveEntry> entries;
    bool withinBudget = true;
};

} // namespace

std::vector<ArchiveEntry> ReportArchive::loadEntries(const QString& archiveFolder, qint64 budget)
{
    // Runs of cards are read and decoded on a few threads at once, then joined in the
    // listing's order. The budget is shared by the runs; when it runs out, which cards
    // fit depends on which run came first, so the folder is read again in one pass, where
    // the cards listed first are the ones kept.
    const ArchiveFolder folder(archiveFolder);
    const std::vector<QByteArray> items = folder.itemNames();
    constexpr size_t kRun = 256;
    std::atomic<qint64> left = budget;
    std::vector<QFuture<ReadRun>> runs;
    for (size_t first = 0; first < items.size(); first += kRun) {
        const size_t count = std::min(kRun, items.size() - first);
        runs.push_back(QtConcurrent::run([&folder, &items, &left, first, count] {
            ReadRun run;
            run.entries.reserve(count);
            run.withinBudget = folder.readItems(
                items.data() + first, count, kCardName, kMaxCardBytes, left,
                [&run](const char* item, QByteArrayView bytes) { keepIfOurs(item, bytes, run.entries); });
            return run;
        }));
    }
    std::vector<ArchiveEntry> loaded;
    loaded.reserve(items.size());
    bool withinBudget = true;
    for (QFuture<ReadRun>& run : runs) {
        ReadRun read = run.takeResult();
        withinBudget = withinBudget && read.withinBudget;
        std::move(read.entries.begin(), read.entries.end(), std::back_inserter(loaded));
    }
    if (!withinBudget) {
        loaded.clear();
        folder.readEachItem(kCardName, kMaxCardBytes, budget, [&loaded](const char* item, QByteArrayView bytes) {
            keepIfOurs(item, bytes, loaded);
        });
    }
    sortNewestFirst(loaded);
    return loaded;
}

void ReportArchive::reload()
{
    // Only the latest load publishes: an earlier one may have read the folder before
    // the change that asked for this one.
    const quint64 number = ++m_loadNumber;
    m_loading = true;
    // The watcher reports through the event loop even when the load is already over, so
    // the list never changes inside the call that asked for it.
    auto* watcher = new QFutureWatcher<std::vector<ArchiveEntry>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number] {
        watcher->deleteLater();
        if (number != m_loadNumber)
            return;
        m_loading = false;
        std::vector<ArchiveEntry> loaded = watcher->future().takeResult();
        std::swap(m_entries, loaded);
        emit entriesChanged();
    });
    watcher->setFuture(QtConcurrent::run([folder = m_folder.path()] { return loadEntries(folder); }));
}

void ReportArchive::deleteEntry(const ArchiveEntry& entry)
{
    FileError error = refuseUnsafe(entry.id);
    if (!error)
        error = m_folder.removeItem(entry.id);
    if (error)
        fail(QStringLiteral("Non è stato possibile eliminare il report: "), *error);
    reload();
}

void ReportArchive::saveCopy(const ArchiveEntry& entry)
{
    SaveFileRequest request;
    request.proposedName = reportPDFFileName(entry.serial, entry.id);
    request.nameFilters = {QStringLiteral("PDF (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    const std::optional<QString> target = Dialogs::shared().saveFile(request);
    if (!target || target->isEmpty())
        return;
    FileError error = refuseUnsafe(entry.id);
    if (!error)
        error = m_folder.copyOut(entry.id, kPdfName, *target);
    if (error)
        fail(QStringLiteral("Non è stato possibile salvare la copia: "), *error);
}

std::vector<ArchiveEntry> ReportArchive::history(const QString& serial, const QString& excluding) const
{
    std::vector<ArchiveEntry> earlier;
    if (serial == QStringLiteral("\u2014"))
        return earlier;
    std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(earlier),
                 [&](const ArchiveEntry& entry) { return entry.serial == serial && entry.id != excluding; });
    return earlier;
}

void ReportArchive::sortNewestFirst(std::vector<ArchiveEntry>& entries)
{
    // Each date turned into a number once: comparing two dates converts both every time.
    std::vector<std::pair<qint64, size_t>> order;
    order.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const QDateTime& date = entries[i].date;
        order.emplace_back(date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ArchiveEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& [key, index] : order)
        sorted.push_back(std::move(entries[index]));
    entries = std::move(sorted);
}

void ReportArchive::fail(const QString& prefix, const QString& description)
{
    m_lastError = prefix + description;
    emit lastErrorChanged();
}

} // namespace rodad
