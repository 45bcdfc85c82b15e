// Archive and report page costs: reloading a large archive against a raw read of the same
// cards, and rebuilding the live preview of a five-page report.
#include "engine/Grading.h"
#include "engine/ReportPhoto.h"
#include "report/PhotoLikeImage.h"  // tests/report
#include "engine/RodadModel.h"
#include "report/ReportPreview.h"
#include "report/ReportView.h"
#include "report/archive/ReportArchive.h"

#include "ArchiveBenchSupport.h"
#include "BenchApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageWriter>

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace rodad;

constexpr int kCards = 5000;

// An archive of kCards reports, written once for all the benchmarks of this file.
const QString& archiveOf5000Cards()
{
    static QTemporaryDir root;
    static const QString folder = [] {
        const QString path = root.filePath(QStringLiteral("Vexo Rodad/Archivio"));
        for (int i = 0; i < kCards; ++i) {
            ArchiveEntry entry;
            entry.id = QStringLiteral("VXR-20260305-%1").arg(i, 4, 10, QLatin1Char('0'));
            entry.date = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC).addSecs(i * 37 % 9000);
            entry.serial = QStringLiteral("C02XK%1").arg(i % 900);
            entry.model = QStringLiteral("MacBook Pro (14 pollici, 2023)");
            entry.chip = QStringLiteral("Apple M3 Pro");
            entry.memory = QStringLiteral("18 GB");
            entry.storage = QStringLiteral("512,11 GB");
            entry.macOS = QStringLiteral("macOS 14.5 (23F79)");
            entry.grade = QStringLiteral("B");
            entry.gradeTitle = QStringLiteral("Grado B · Buone condizioni");
            entry.reference = QStringLiteral("Permuta %1").arg(i);
            entry.shopName = QStringLiteral("Bottega Mac di Via Roma");
            entry.operatorName = QStringLiteral("Giulia");
            entry.battery = QStringLiteral("Normale · 88% · 311 cicli");
            entry.failedTests = {QStringLiteral("Porte")};
            entry.pendingTests = 1;
            entry.appVersion = QStringLiteral("1.0");
            const QString report = path + QLatin1Char('/') + entry.id;
            QDir().mkpath(report);
            QFile card(report + QStringLiteral("/scheda.json"));
            if (!card.open(QIODevice::WriteOnly) || card.write(encodeArchiveCard(entry)) < 0)
                std::abort();
        }
        return path;
    }();
    return folder;
}

// The raw read of the cards: open, read whole and close each one, in a plain loop on
// this thread, nothing else.
qint64 readEachCard(const QByteArray* paths, qsizetype count)
{
    std::vector<char> buffer(ReportArchive::kMaxCardBytes + 1);
    qint64 total = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int fd = ::open(paths[i].constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t got = 0;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
            total += got;
        ::close(fd);
    }
    return total;
}

// The same raw read on the threads a reload uses: started from the shared pool, the cards
// split into the same runs of 256, each run on a thread of that pool, and the result
// handed to the main thread through its event loop.
qint64 readCardsOnReloadThreads(const QList<QByteArray>& paths)
{
    QFutureWatcher<qint64> watcher;
    bool finished = false;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, [&finished] { finished = true; });
    watcher.setFuture(QtConcurrent::run([&paths] {
        constexpr qsizetype kRun = 256;
        std::vector<QFuture<qint64>> runs;
        for (qsizetype first = 0; first < paths.size(); first += kRun) {
            const qsizetype count = std::min(kRun, paths.size() - first);
            runs.push_back(QtConcurrent::run([&paths, first, count] { return readEachCard(paths.data() + first, count); }));
        }
        qint64 total = 0;
        for (QFuture<qint64>& run : runs)
            total += run.takeResult();
        return total;
    }));
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return watcher.future().result();
}

// From the request to the new list published on the main thread, as the window sees it,
// against the raw read of the same cards in the same run, on one thread and on the threads
// the reload uses, the three taking turns.
void BM_ReloadArchive5000(benchmark::State& state)
{
    ensureBenchApplication();
    ReportArchive archive(archiveOf5000Cards());
    if (!waitForArchiveLoad(archive) || archive.entries().size() != kCards)
        state.SkipWithError("cards not read");
    QList<QByteArray> paths;
    const QString folder = archiveOf5000Cards();
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        paths.append(QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral("/scheda.json")));
    double reloadMs = 0, rawMs = 0, rawThreadsMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        benchmark::DoNotOptimize(readEachCard(paths.constData(), paths.size()));
        const double raw = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        benchmark::DoNotOptimize(readCardsOnReloadThreads(paths));
        rawThreadsMs += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        archive.reload();
        if (!waitForArchiveLoad(archive))
            state.SkipWithError("load did not end");
        benchmark::DoNotOptimize(archive.entries().data());
        const double reload = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(reload / 1000);
        reloadMs += reload;
        rawMs += raw;
    }
    if (archive.entries().size() != kCards)
        state.SkipWithError("cards lost");
    const double runs = double(state.iterations());
    state.counters["reload_ms"] = reloadMs / runs;
    state.counters["raw_read_ms"] = rawMs / runs;
    state.counters["ratio"] = reloadMs / rawMs;
    state.counters["raw_same_threads_ms"] = rawThreadsMs / runs;
    state.counters["ratio_same_threads"] = reloadMs / rawThreadsMs;
    // What a reload does beyond reading: decoding the cards, here from memory on this thread.
    QList<QByteArray> cards;
    for (const QByteArray& path : paths) {
        QFile card(QFile::decodeName(path));
        cards.append(card.open(QIODevice::ReadOnly) ? card.readAll() : QByteArray());
    }
    clock.restart();
    for (const QByteArray& card : cards)
        benchmark::DoNotOptimize(decodeArchiveCard(card));
    state.counters["decode_one_thread_ms"] = double(clock.nsecsElapsed()) / 1e6;
}
BENCHMARK(BM_ReloadArchive5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Drawing text needs a GUI application; the shared one outlives every benchmark.
void ensureGuiApplication()
{
    ensureBenchApplication();
}

RodadItem row(const QString& title, const QString& value, RodadStatus status)
{
    RodadItem item;
    item.title = title;
    item.value = value;
    item.status = status;
    return item;
}

// Summary, details, tests and two pages of photos (eight, reduced as the model keeps them).
ReportDocument fivePageDocument(const QString& photoFolder)
{
    ReportDocument document;
    SystemSnapshot& snapshot = document.snapshot;
    snapshot.device.marketingName = QStringLiteral("MacBook Pro (14 pollici, M3 Pro, novembre 2023)");
    snapshot.device.machineName = QStringLiteral("MacBook Pro");
    snapshot.device.chip = QStringLiteral("Apple M3 Pro");
    snapshot.device.memory = QStringLiteral("18 GB");
    snapshot.device.serial = QStringLiteral("C02PREVIEW01");
    snapshot.device.macOS = QStringLiteral("macOS Sonoma 14.5 (23F79)");
    snapshot.device.isLaptop = true;
    snapshot.battery.present = true;
    snapshot.battery.cycleCount = 412;
    snapshot.battery.maxCapacityPercent = 81;
    snapshot.battery.status = RodadStatus::warning;
    snapshot.storage.capacity = 500'277'790'720;
    snapshot.storage.freeSpace = 301'234'567'890;
    snapshot.storage.status = RodadStatus::ok;
    for (int i = 0; i < 5; ++i) {
        snapshot.locks.push_back(row(QStringLiteral("Blocco %1").arg(i), QStringLiteral("Non attivo"), RodadStatus::ok));
        snapshot.security.push_back(row(QStringLiteral("Impostazione %1").arg(i), QStringLiteral("Attiva"), RodadStatus::ok));
        StartupItem startup;
        startup.label = QStringLiteral("com.example.agent%1").arg(i);
        snapshot.startupItems.push_back(startup);
    }
    snapshot.collectedAt = QDateTime::currentDateTime();
    for (int i = 0; i < 60; ++i) {
        AppSignature app;
        app.name = QStringLiteral("App %1").arg(i);
        app.kind = i % 20 == 3 ? SignatureKind::unsigned_ : SignatureKind::identified;
        document.apps.push_back(app);
    }
    document.appsReady = true;
    document.tests.setResult(TestID::ports, TestResult::failed);
    document.notes = QStringLiteral("Consegnato con alimentatore originale e scatola.");
    for (int i = 0; i < 8; ++i) {
        const QString picked = photoFolder + QStringLiteral("/IMG_%1.jpg").arg(i);
        QImageWriter(picked, "jpeg").write(photoLikeImage(2016, 1512, i + 1));
        if (const std::optional<ReportPhoto> photo = makeReportPhoto(picked))
            document.photos.push_back(*photo);
    }
    document.suggested = grade(snapshot, document.cosmetic, document.tests);
    document.grade = document.suggested.grade;
    document.reportID = QStringLiteral("VXR-20260305-PREV");
    document.date = snapshot.collectedAt;
    document.shop.name = QStringLiteral("Mela Seconda Vita S.r.l.");
    document.shop.disclaimer = ShopProfile::defaultDisclaimer();
    return document;
}

void BM_RebuildPreviewOf5Pages(benchmark::State& state)
{
    ensureGuiApplication();
    const QTemporaryDir photos;
    const ReportDocument document = fivePageDocument(photos.path());
    // Two documents in turn, as two keystrokes make them: the same one again is not drawn.
    ReportDocument typed = document;
    typed.reference += QLatin1Char('x');
    ReportPreview preview;
    preview.setDocument(document);
    if (preview.pageCount() != 5)
        state.SkipWithError("not a five-page report");
    bool other = false;
    for (auto _ : state) {
        other = !other;
        preview.setDocument(other ? typed : document);
    }
    state.counters["pages"] = preview.pageCount();
}
BENCHMARK(BM_RebuildPreviewOf5Pages)->Unit(benchmark::kMillisecond);

// One keystroke in the reason field as the report page sees it: the model changes, the
// page refreshes, and the preview of the five pages is rebuilt from a fresh document
// (shop settings and logo read again).
void BM_ReasonKeystrokeOnReportPage(benchmark::State& state)
{
    ensureGuiApplication();
    const QTemporaryDir photos;
    const ReportDocument sample = fivePageDocument(photos.path());
    RodadModel model([snapshot = sample.snapshot] { return snapshot; },
                     [apps = sample.apps] { return apps; });
    model.analyze();
    QElapsedTimer waited;
    waited.start();
    while ((!model.snapshot() || model.isRunning() || model.isScanningApps()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QStringList pictures;
    for (int i = 0; i < 8; ++i)
        pictures << photos.filePath(QStringLiteral("IMG_%1.jpg").arg(i));
    model.addPhotos(pictures);
    while (model.photoIntake())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    model.setGradeOverride(Grade::a);
    ReportView page(model);
    // The page draws its preview on the next turn of the loop.
    waited.restart();
    while (page.preview()->buildCount() == 0 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (page.preview()->pageCount() != 5) {
        state.SkipWithError("not a five-page report");
        return;
    }
    QString reason;
    for (auto _ : state) {
        reason += QLatin1Char('x');
        model.setOverrideReason(reason);
        const int built = page.preview()->buildCount();
        while (page.preview()->buildCount() == built)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ReasonKeystrokeOnReportPage)->Unit(benchmark::kMillisecond);

} // namespace
