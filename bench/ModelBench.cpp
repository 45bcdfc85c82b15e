/*
 * Times grading, section status and photo intake on made-up data: a snapshot, 200 application
 * signatures and JPEG files drawn in code. The data reaches RodadModel through the two callables
 * given to its constructor, so these benchmarks do not read the real machine. The photo benchmarks
 * share one temporary folder of pictures, and each asks for its pictures before its timed loop, so
 * drawing them stays out of the figures. The model finishes its work through the event loop, so
 * code that uses it has to turn that loop until the model's own flags say it is done.
 */
#include "BenchApplication.h"
#include "engine/Grading.h"
#include "engine/ReportPhoto.h"
#include "engine/RodadModel.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <unistd.h>

using namespace rodad;

namespace {

RodadItem item(const QString& title, RodadStatus status)
{
    RodadItem result;
    result.title = title;
    result.value = QStringLiteral("Valore");
    result.status = status;
    return result;
}

// A Mac as an analysis typically finds it: a few locks, a dozen settings, start-up items
// and a couple of hundred applications.
SystemSnapshot typicalSnapshot()
{
    SystemSnapshot snapshot;
    snapshot.battery.present = true;
    snapshot.battery.status = RodadStatus::warning;
    snapshot.battery.maxCapacityPercent = 79;
    snapshot.battery.cycleCount = 812;
    snapshot.battery.designCycles = 1000;
    snapshot.storage.status = RodadStatus::ok;
    snapshot.locks = {item(QStringLiteral("Blocco attivazione"), RodadStatus::ok),
                      item(QString::fromUtf8("Dov'è (Trova il mio Mac)"), RodadStatus::ok),
                      item(QStringLiteral("Gestione remota (MDM)"), RodadStatus::ok),
                      item(QStringLiteral("Apple ID (utente attuale)"), RodadStatus::warning),
                      item(QStringLiteral("Password firmware"), RodadStatus::info)};
    // Eleven numbered settings here and the profiles entry after them make twelve.
    for (int i = 0; i < 11; ++i)
        snapshot.security.push_back(item(QStringLiteral("Impostazione %1").arg(i), RodadStatus::ok));
    snapshot.security.push_back(item(QStringLiteral("Profili di configurazione"), RodadStatus::ok));
    for (int i = 0; i < 40; ++i) {
        StartupItem startup;
        startup.label = QStringLiteral("com.example.agent%1").arg(i);
        // True for the last of the 40 items alone, so the snapshot holds a single start-up item
        // whose program is gone.
        startup.programMissing = i == 39;
        snapshot.startupItems.push_back(startup);
    }
    return snapshot;
}

// A mix of 200 signatures with three kinds. The ad hoc test comes first and takes numbers 7, 57,
// 107 and 157, even though 57 is also a multiple of 3. Of the rest, the 66 multiples of 3 become
// apple and the other 130 identified.
std::vector<AppSignature> typicalApps()
{
    std::vector<AppSignature> apps;
    for (int i = 0; i < 200; ++i) {
        AppSignature app;
        app.name = QStringLiteral("App %1").arg(i);
        app.kind = i % 50 == 7 ? SignatureKind::adhoc : (i % 3 ? SignatureKind::identified : SignatureKind::apple);
        apps.push_back(app);
    }
    return apps;
}

void BM_Grade(benchmark::State& state)
{
    // Held as an optional from the start, so no conversion from a plain snapshot falls inside the
    // timed loop.
    const std::optional<SystemSnapshot> snapshot = typicalSnapshot();
    CosmeticAssessment cosmetic;
    cosmetic.entries[0].condition = Condition::worn;
    cosmetic.entries[1].condition = Condition::excellent;
    FunctionalTests tests;
    tests.setResult(TestID::wifi, TestResult::failed);
    // A note on an entry that is given no result here. The fixed index needs at least eight test
    // entries.
    tests.entries[7].note = QStringLiteral("si disconnette");
    for (auto _ : state)
        benchmark::DoNotOptimize(grade(snapshot, cosmetic, tests));
}
BENCHMARK(BM_Grade);

// Measures one section per run, on a model whose analysis and application scan are over before
// timing begins, so the loop times the status call alone.
void BM_SectionStatus(benchmark::State& state)
{
    ensureBenchApplication();
    const SystemSnapshot snapshot = typicalSnapshot();
    const std::vector<AppSignature> apps = typicalApps();
    RodadModel model([snapshot] { return snapshot; }, [apps] { return apps; });
    model.analyze();
    // The empty-list test also covers a moment when neither flag is set but the applications have
    // not arrived. It can end because typicalApps returns a list that is not empty.
    while (model.isRunning() || model.isScanningApps() || model.apps().empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    model.setPrepDone({PrepStep::backup, PrepStep::messages});

    const auto section = kAllSections[std::size_t(state.range(0))];
    // The run's argument is a bare index, so the label tells which section a result belongs to.
    state.SetLabel(rawValue(section).toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(model.status(section));
}
// The range follows the size of kAllSections, so each index is valid and a section added there
// gets its own run.
BENCHMARK(BM_SectionStatus)->DenseRange(0, int(kAllSections.size()) - 1);

// A 4000 × 3000 photo-like JPEG (smooth shading with random grain of the given amplitude),
// written once per amplitude and picture number; each number shades and grains its own way.
// About 3 MB at grain 8, like a phone's 12-megapixel photo.
QString twelveMegapixelJpeg(int grain = 8, int picture = 0)
{
    // Static, so the pictures last until the process ends and later benchmarks find them on disk.
    // Several threads may arrive here at once; the language makes the first one build the folder
    // while the others wait.
    static QTemporaryDir folder;
    // The grain is part of the name because pictures of grain 8 and grain 40 live side by side.
    // Parallel callers must ask for different pictures, or two threads could write the same file;
    // twentyFourPhotos hands out distinct numbers.
    const QString file = folder.filePath(QStringLiteral("twelve-%1-%2.jpg").arg(grain).arg(picture));
    if (QFile::exists(file))
        return file;
    QImage image(4000, 3000, QImage::Format_RGB32);
    // A fixed seed per picture gives the same pixels in each process, so figures from different
    // runs can be compared.
    QRandomGenerator random(42 + quint32(picture));
    const double phase = picture * 0.7;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Evenly spread around zero: at grain 8, bounded(17) gives 0 to 16, and taking away 8
            // leaves -8 to 8.
            const int noise = int(random.bounded(2 * grain + 1)) - grain;
            const int r = int(128 + 100 * std::sin(x / (300.0 + 11 * picture) + phase)) + noise;
            const int g = int(128 + 100 * std::cos(y / (250.0 + 7 * picture) - phase)) + noise;
            const int b = int(128 + 60 * std::sin((x + y) / 500.0 + 2 * phase)) + noise;
            // Clamping matters with heavy grain. Red shading runs from 28 to 228, so at grain 40 a
            // value can reach 268 or fall to -12, and qRgb would keep only the low eight bits.
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    image.save(file, "JPEG", 92);
    return file;
}

// Two dozen different phone photos, made on every core.
QStringList twentyFourPhotos(int grain = 8)
{
    QList<int> pictures;
    for (int i = 0; i < 24; ++i)
        pictures << i;
    // Blocks until the last picture is written and returns the paths in the order of their
    // numbers.
    return QtConcurrent::blockingMapped(pictures, [grain](int picture) { return twelveMegapixelJpeg(grain, picture); });
}

// Reduces one photo on the calling thread, with no model or event loop involved. A photo that
// cannot be made sets bytes to -1, so kept_KB turns negative instead of showing a plausible size.
void BM_PhotoIntake12MP(benchmark::State& state)
{
    const QString path = twelveMegapixelJpeg();
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::optional<ReportPhoto> photo = makeReportPhoto(path);
        bytes = photo ? photo->imageData.size() : -1;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["kept_KB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_PhotoIntake12MP)->Unit(benchmark::kMillisecond);

// The yardstick for BM_PhotoIntake12MP: the same file decoded at full size, with no reduction or
// re-encoding.
void BM_FullDecode12MP(benchmark::State& state)
{
    const QString path = twelveMegapixelJpeg();
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_FullDecode12MP)->Unit(benchmark::kMillisecond);

// What any program needs of two dozen photos to show and print them: each decoded straight
// to the size the report keeps, on every core at once.
qint64 scaledDecodeInParallel(const QStringList& paths)
{
    const QList<qint64> sizes = QtConcurrent::blockingMapped(paths, [](const QString& path) {
        QImageReader reader(path);
        const QSize full = reader.size();
        // Must be set before read(), so the reader delivers the small picture directly. The longer
        // side becomes kPhotoMaxSide and the 4:3 shape stays. A picture that fails to decode adds
        // 0 bytes to the sum.
        reader.setScaledSize(full.scaled(kPhotoMaxSide, kPhotoMaxSide, Qt::KeepAspectRatio));
        return reader.read().sizeInBytes();
    });
    return std::accumulate(sizes.begin(), sizes.end(), qint64(0));
}

// The model's intake of 24 different phone photos, from adding them to the last one kept,
// against the plain parallel scaled decode of the same photos, the two taking turns.
void BM_IntakeToScaledDecodeRatio(benchmark::State& state)
{
    ensureBenchApplication();
    const QStringList paths = twentyFourPhotos();
    double intake = 0;
    double decode = 0;
    int runs = 0;
    for (auto _ : state) {
        // Changes the order on each run so that neither side gains from going second. On run 0 the
        // intake takes turn 0 and the decode turn 1; on run 1 the comparison below holds only at
        // turn 1, so the decode goes first.
        const bool intakeFirst = runs++ % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const auto start = std::chrono::steady_clock::now();
            if ((turn == 0) == intakeFirst) {
                // Building the model counts as intake time; destroying it does not, since the
                // clock is read before the block ends.
                RodadModel model([] { return SystemSnapshot(); }, [] { return std::vector<AppSignature>(); });
                model.addPhotos(paths);
                while (model.photoIntake())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                if (model.photos().size() != 24)
                    state.SkipWithError("photos missing");
                intake += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            } else {
                benchmark::DoNotOptimize(scaledDecodeInParallel(paths));
                decode += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
        }
    }
    // The time the library reports covers both turns together, so the separate figures come from
    // these counters.
    state.counters["intake_ms"] = intake / runs;
    state.counters["scaled_decode_ms"] = decode / runs;
    state.counters["ratio"] = decode > 0 ? intake / decode : 0;
}
// An even number of iterations, so each order is run twice.
BENCHMARK(BM_IntakeToScaledDecodeRatio)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_ModelWith24Photos(benchmark::State& state)
{
    // Heavy grain keeps much detail after reduction: more bytes per photo than most real ones.
    const QStringList paths = twentyFourPhotos(40);
    for (auto _ : state) {
        RodadModel model([] { return SystemSnapshot(); }, [] { return std::vector<AppSignature>(); });
        model.addPhotos(paths);
        while (model.photoIntake())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // What the model keeps; the process's resident size would tell only in a fresh
        // process, since the allocator keeps what an earlier repetition freed.
        qint64 kept = 0;
        // Adds up imageData alone, not the other memory the model holds.
        for (const ReportPhoto& photo : model.photos())
            kept += photo.imageData.size();
        state.counters["photo_bytes_MB"] = double(kept) / 1e6;
    }
}
BENCHMARK(BM_ModelWith24Photos)->Iterations(1)->Unit(benchmark::kMillisecond);

// 24 phone photos added at once: the whole intake against reducing them one after another,
// and the longest the main thread goes without turning its event loop meanwhile.
void BM_Intake24PhotosKeepsTheWindowResponsive(benchmark::State& state)
{
    ensureBenchApplication();
    const QStringList paths = twentyFourPhotos();
    // One clock serves the sequential pass and the iterations, so times are taken as differences
    // from a stored reading, not from zero.
    QElapsedTimer clock;
    clock.start();
    for (const QString& each : paths)
        benchmark::DoNotOptimize(makeReportPhoto(each));
    const double sequential = double(clock.nsecsElapsed()) / 1e6;

    double intake = 0;
    double longestStall = 0;
    for (auto _ : state) {
        RodadModel model([] { return SystemSnapshot(); }, [] { return std::vector<AppSignature>(); });
        QEventLoop loop;
        QTimer tick;
        // Ticks are meant to come 1 ms apart, so a longer gap means the main thread was busy. The
        // figure includes that normal millisecond.
        tick.setInterval(1);
        qint64 lastTick = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestStall = std::max(longestStall, double(now - lastTick) / 1e6);
            lastTick = now;
        });
        // The loop is the connection's context object. It is destroyed before the model, which
        // cuts the connection, so a signal sent while the model goes away cannot reach a dead
        // loop.
        QObject::connect(&model, &RodadModel::photoIntakeChanged, &loop, [&] {
            if (!model.photoIntake())
                loop.quit();
        });
        const qint64 start = clock.nsecsElapsed();
        // Set before addPhotos, so the first gap includes the time that call itself holds the main
        // thread.
        lastTick = start;
        tick.start();
        model.addPhotos(paths);
        loop.exec();
        intake = double(clock.nsecsElapsed() - start) / 1e6;
        if (model.photos().size() != 24)
            state.SkipWithError("photos missing");
    }
    // The sequential time is measured once, intake_ms is that of the last iteration, and the stall
    // is the worst over all iterations. A ratio below 1 means the intake beat reducing the photos
    // one by one.
    state.counters["sequential_ms"] = sequential;
    state.counters["intake_ms"] = intake;
    state.counters["ratio"] = sequential > 0 ? intake / sequential : 0;
    state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(BM_Intake24PhotosKeepsTheWindowResponsive)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
