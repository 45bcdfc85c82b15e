// Archive window costs with 5,000 cards: opening the window (reload and first layout), one
// keystroke of search (filter, sort and repaint) and the CSV of every entry.
#include "report/archive/ArchiveCSV.h"
#include "report/archive/ArchiveView.h"
#include "report/archive/ReportArchive.h"

#include "ArchiveBenchSupport.h"
#include "BenchApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace rodad;

constexpr int kCards = 5000;

const char* const kModels[] = {"MacBook Air (M2, 2022)", "MacBook Pro (14 pollici, 2023)", "iMac (24 pollici, 2021)",
                               "Mac mini (2023)", "MacBook Air 13 pollici con un nome di modello molto lungo"};
const char* const kGrades[] = {"A", "B", "C", "\u2014"};

// An archive of varied cards, written once for the benchmarks of this file.
const QString& variedArchive()
{
    static QTemporaryDir root;
    static const QString folder = [] {
        const QString path = root.filePath(QStringLiteral("Archivio"));
        for (int i = 0; i < kCards; ++i) {
            ArchiveEntry entry;
            entry.id = QStringLiteral("VXR-20260305-%1").arg(i, 4, 10, QLatin1Char('0'));
            entry.date = QDateTime(QDate(2026, 3, 5), QTime(9, 0), Qt::UTC).addSecs(qint64(i) * 613 % 900000);
            entry.serial = QStringLiteral("C02XK%1").arg(i % 1700, 4, 10, QLatin1Char('0'));
            entry.model = QString::fromUtf8(kModels[i % 5]);
            entry.chip = QStringLiteral("Apple M3 Pro");
            entry.memory = QStringLiteral("18 GB");
            entry.storage = QStringLiteral("512,11 GB");
            entry.macOS = QStringLiteral("macOS 14.5 (23F79)");
            entry.grade = QString::fromUtf8(kGrades[i % 4]);
            entry.gradeTitle = QStringLiteral("Grado B · Buone condizioni");
            entry.reference = QStringLiteral("Permuta %1").arg(i);
            entry.shopName = QStringLiteral("Bottega Mac");
            entry.operatorName = i % 3 ? QStringLiteral("Giulia") : QStringLiteral("Marco");
            entry.battery = QStringLiteral("Normale · 88% · 311 cicli");
            entry.failedTests = {QStringLiteral("Porte")};
            entry.pendingTests = i % 3;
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

// From opening to the list's first frame, with the cards re-read as each opening does.
void BM_OpenArchiveWindow5000(benchmark::State& state)
{
    ensureStyledBenchApplication();
    ReportArchive archive(variedArchive());
    if (!waitForArchiveLoad(archive) || archive.entries().size() != kCards)
        state.SkipWithError("cards not read");
    for (auto _ : state) {
        ArchiveView view(archive);
        PaintCounter counter;
        view.table()->viewport()->installEventFilter(&counter);
        // The frame that counts is the first one painted after the re-read cards arrive;
        // it may come while the load is still being waited for.
        int paintsAtPublish = -1;
        QObject::connect(&archive, &ReportArchive::entriesChanged, &counter,
                         [&] { paintsAtPublish = counter.paints; });
        view.show();
        QElapsedTimer waited;
        waited.start();
        while ((paintsAtPublish < 0 || counter.paints == paintsAtPublish) && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (paintsAtPublish < 0 || counter.paints == paintsAtPublish)
            state.SkipWithError("no frame");
        benchmark::DoNotOptimize(view.visibleEntries().size());
    }
}
BENCHMARK(BM_OpenArchiveWindow5000)->Unit(benchmark::kMillisecond);

// One key typed in the search field, with the program's style, until the table's new
// frame is painted. The keys go to the window, as the platform delivers them, and reach
// the field through the focus chain.
void BM_ArchiveSearchKeystroke5000(benchmark::State& state)
{
    ensureStyledBenchApplication();
    ReportArchive archive(variedArchive());
    ArchiveView view(archive);
    view.show();
    view.activateWindow();
    if (!waitForArchiveLoad(archive) || !QTest::qWaitForWindowActive(&view))
        state.SkipWithError("no window");
    QLineEdit* field = view.searchField();
    field->setFocus();
    QWindow* window = view.windowHandle();
    for (const char key : {'c', '0', '2', 'x', 'k', '1'})
        QTest::keyClick(window, key);
    PaintCounter counter;
    view.table()->viewport()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    // Alternate a longer and a shorter search, as typing and deleting a letter do.
    bool longer = true;
    for (auto _ : state) {
        // The key's delivery may already paint the new frame.
        const int paints = counter.paints;
        QTest::keyClick(window, longer ? Qt::Key_2 : Qt::Key_Backspace);
        if (!untilPainted(counter, paints))
            state.SkipWithError("no frame after the key");
        longer = !longer;
    }
    if (field->text() != QStringLiteral("c02xk1") && field->text() != QStringLiteral("c02xk12"))
        state.SkipWithError("the keys did not reach the search field");
    state.counters["rows"] = double(view.visibleEntries().size());
}
BENCHMARK(BM_ArchiveSearchKeystroke5000)->Unit(benchmark::kMillisecond);

void BM_ArchiveCSV5000(benchmark::State& state)
{
    ensureBenchApplication();
    ReportArchive archive(variedArchive());
    if (!waitForArchiveLoad(archive))
        state.SkipWithError("cards not read");
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("Registro verifiche Vexo Rodad.csv"));
    for (auto _ : state) {
        if (writeFileAtomically(path, archiveCSV(archive.entries())))
            state.SkipWithError("cannot write");
    }
}
BENCHMARK(BM_ArchiveCSV5000)->Unit(benchmark::kMillisecond);

} // namespace
