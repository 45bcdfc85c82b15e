// Writing the customer's PDF: a report without photos, the first report of a session, and
// one with two dozen photos, whose file must stay close to the photos' own size.
#include "engine/Grading.h"
#include "engine/ReportPhoto.h"
#include "app/brand/AppStyle.h"
#include "app/brand/Typography.h"
#include "report/ReportDocument.h"
#include "report/ReportFonts.h"
#include "report/ReportPDFWriter.h"
#include "report/PhotoLikeImage.h"

#include "BenchApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

using namespace rodad;

namespace {

// Drawing text needs a GUI application. It is made before any benchmark runs, so that
// a benchmark content with a core application finds this one already there.
const bool guiApplicationReady = [] {
    ensureBenchApplication();
    return true;
}();

RodadItem item(const QString& title, const QString& value, RodadStatus status)
{
    RodadItem result;
    result.title = title;
    result.value = value;
    result.status = status;
    return result;
}

// Builds a document with its sections filled but no photos, so that each benchmark can add its
// own. The order matters near the end: the suggested grade is worked out from the snapshot, the
// cosmetic entries and the tests, which must be complete by then.
ReportDocument typicalDocument()
{
    ReportDocument document;
    // A reference into the document, so the lines below fill document.snapshot itself.
    SystemSnapshot& snapshot = document.snapshot;
    // Filled by position: the values must stay in the order in which the device's fields are
    // declared.
    snapshot.device = {QStringLiteral("MacBook Air (13 pollici, M2, 2022)"), QStringLiteral("MacBook Air"),
                       QStringLiteral("Mac14,2"), QStringLiteral("MLY33T/A"), QStringLiteral("Apple M2"),
                       QStringLiteral("8 (4 prestazioni, 4 efficienza)"), QStringLiteral("16 GB"),
                       QStringLiteral("C02BENCH0001"), QStringLiteral("macOS Sonoma 14.5 (23F79)"), 86400, true};
    snapshot.battery.present = true;
    snapshot.battery.cycleCount = 212;
    snapshot.battery.designCycles = 1000;
    snapshot.battery.maxCapacityPercent = 91;
    snapshot.battery.designCapacity = 4382;
    snapshot.battery.fullChargeCapacity = 3988;
    snapshot.battery.status = RodadStatus::ok;
    snapshot.storage.capacity = 500'277'790'720;
    snapshot.storage.volumeCapacity = 494'384'795'648;
    snapshot.storage.freeSpace = 301'234'567'890;
    snapshot.storage.smartRaw = QStringLiteral("Verified");
    snapshot.storage.status = RodadStatus::ok;
    snapshot.locks = {item(QStringLiteral("Blocco attivazione"), QStringLiteral("Non attivo"), RodadStatus::ok),
                      item(QStringLiteral("Dov'\u00E8 (Trova il mio Mac)"), QStringLiteral("Disattivato"), RodadStatus::ok),
                      item(QStringLiteral("Gestione remota (MDM)"), QStringLiteral("Nessuna"), RodadStatus::ok),
                      item(QStringLiteral("Apple ID (utente attuale)"), QStringLiteral("Nessuno"), RodadStatus::ok)};
    for (const char* title : {"FileVault", "Protezione integrit\u00E0 di sistema", "Gatekeeper", "Firewall",
                              "Login automatico", "Profili di configurazione"})
        snapshot.security.push_back(item(QString::fromUtf8(title), QStringLiteral("Attivo"), RodadStatus::ok));
    for (int i = 0; i < 4; ++i) {
        StartupItem startup;
        startup.label = QStringLiteral("com.example.agent%1").arg(i);
        snapshot.startupItems.push_back(startup);
    }
    snapshot.collectedAt = QDateTime::currentDateTime();
    for (int i = 0; i < 80; ++i) {
        AppSignature app;
        app.name = QStringLiteral("App %1").arg(i);
        // Numbers 7 and 47 are ad hoc; the other 78 are identified.
        app.kind = i % 40 == 7 ? SignatureKind::adhoc : SignatureKind::identified;
        document.apps.push_back(app);
    }
    document.appsReady = true;
    for (CosmeticEntry& entry : document.cosmetic.entries)
        entry.condition = Condition::good;
    for (TestEntry& entry : document.tests.entries)
        entry.result = TestResult::passed;
    for (PrepStep step : kAllPrepSteps)
        document.prep.push_back({step, QStringLiteral("Fatto"), RodadStatus::ok});
    document.notes = QStringLiteral("Consegnato con alimentatore originale.");
    // Grades the finished data, and the next line adopts the suggestion as the report's grade.
    document.suggested = grade(snapshot, document.cosmetic, document.tests);
    document.grade = document.suggested.grade;
    document.reportID = QStringLiteral("VXR-20250303-BNCH");
    document.date = snapshot.collectedAt;
    document.shop.name = QStringLiteral("Mela Seconda Vita S.r.l.");
    document.shop.address = QStringLiteral("Via Po 12, 10123 Torino");
    document.shop.disclaimer = ShopProfile::defaultDisclaimer();
    QImage logo(900, 300, QImage::Format_ARGB32);
    // A new QImage of a given size starts with undefined pixels, so it is filled before use.
    logo.fill(QColor(0x1E, 0x6F, 0xD9));
    document.shop.logo = logo;
    return document;
}

// Writes to the same path each time, so the folder holds one report whose size is read after the
// loop. writeReportPDF returns an optional that holds a value on failure, which is why a true
// result is the error case.
void BM_WriteReportWithoutPhotos(benchmark::State& state)
{
    const ReportDocument document = typicalDocument();
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        if (writeReportPDF(document, path))
            state.SkipWithError("the report could not be written");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_WriteReportWithoutPhotos)->Unit(benchmark::kMillisecond);

// The first report of a session, in a fresh process, a second after start-up: with the
// print fonts prepared in the background as the program does, and without (each face
// prepared when the report first asks), alternated. The warm figure is the second report
// of the same process.
constexpr const char* kFirstExportVariable = "RODAD_FIRST_EXPORT_CHILD";

// Runs during static initialisation, so in a child the extra benchmark is registered before main
// looks at the filter. Without the variable nothing is registered, and an ordinary run does not
// list it.
const bool firstExportChildRegistered = [] {
    const char* variant = std::getenv(kFirstExportVariable);
    if (!variant)
        return false;
    benchmark::RegisterBenchmark("FirstExportChild", [variant](benchmark::State&) {
        loadApplicationFonts();
        applyAppearance(*qApp);
        // Any other value, such as "none", leaves the fonts unprepared.
        if (std::strcmp(variant, "background") == 0)
            prepareReportFontsInBackground();
        // Both variants wait the same time, so the font preparation is the only thing that sets
        // them apart. The document is built after the wait and before the clock starts.
        idleFor(1000);
        const ReportDocument document = typicalDocument();
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        QElapsedTimer clock;
        clock.start();
        bool failed = writeReportPDF(document, path).has_value();
        const double first = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        // The write stands before the || so that it runs even when the first one failed; the other
        // way round, it would be skipped and the warm time would mean nothing.
        failed = writeReportPDF(document, path).has_value() || failed;
        const double warm = double(clock.nsecsElapsed()) / 1e6;
        std::printf("RESULT %f %f\n", first, warm);
        // Needed because _Exit does not flush the output buffers, and the parent would find no
        // result line.
        std::fflush(stdout);
        // Leaves at once, without going through the benchmark's iterations or the shutdown of
        // static objects. Code 3 tells the parent that one of the two writes failed.
        std::_Exit(failed ? 3 : 0);
    });
    return true;
}();

// Runs this same program again as a child, so that the export meets a process that has written no
// report yet. Returns the first and the warm time in milliseconds, or nothing if the child hangs,
// crashes, reports a failure or prints no usable result.
std::optional<std::pair<double, double>> firstExport(const char* variant)
{
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFirstExportVariable), QString::fromLatin1(variant));
    // Lets the child make its GUI application without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setStandardErrorFile(QProcess::nullDevice());
    // The link leads to the running program itself, wherever it is installed. The anchored filter
    // keeps the child from running the other benchmarks, which are registered there too.
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--benchmark_filter=^FirstExportChild$")});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    const QByteArray output = child.readAllStandardOutput();
    // Searched for, since other text may come before it on standard output. A line such as "RESULT
    // 410.5 95.2" gives 410.5 and 95.2; unless both numbers are read, the result is dropped.
    const qsizetype at = output.indexOf("RESULT ");
    double first = 0, warm = 0;
    if (at < 0 || std::sscanf(output.constData() + at, "RESULT %lf %lf", &first, &warm) != 2)
        return std::nullopt;
    return std::make_pair(first, warm);
}

void BM_FirstExportOfASession(benchmark::State& state)
{
    // A child inherits the variable, so this stops it from starting children of its own should
    // this benchmark be chosen there.
    if (std::getenv(kFirstExportVariable)) {
        state.SkipWithError("not inside a child");
        return;
    }
    double prepared = 0, unprepared = 0, warm = 0;
    int runs = 0;
    for (auto _ : state) {
        // Alternates which variant goes first, so that a warmed disk cache does not favour one.
        // Run 0 starts with the prepared child and run 1 with the unprepared one; withFonts and
        // without below undo the swap.
        const bool preparedFirst = runs % 2 == 0;
        const auto a = firstExport(preparedFirst ? "background" : "none");
        const auto b = firstExport(preparedFirst ? "none" : "background");
        if (!a || !b) {
            state.SkipWithError("the report could not be written");
            return;
        }
        const auto& withFonts = preparedFirst ? *a : *b;
        const auto& without = preparedFirst ? *b : *a;
        // Manual time is given in seconds, hence the division. Only the prepared first export
        // counts, not the start of the processes or the one-second wait.
        state.SetIterationTime(withFonts.first / 1000);
        prepared += withFonts.first;
        unprepared += without.first;
        // Taken from the prepared child alone; the second export of the other child is not used.
        warm += withFonts.second;
        ++runs;
    }
    // Avoids dividing by zero when the loop body has not run.
    if (runs == 0)
        return;
    state.counters["first_ms"] = prepared / runs;
    state.counters["first_fonts_unprepared_ms"] = unprepared / runs;
    state.counters["warm_ms"] = warm / runs;
}
// Eight iterations give each order four turns.
BENCHMARK(BM_FirstExportOfASession)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_WriteReportWith24Photos(benchmark::State& state)
{
    ReportDocument document = typicalDocument();
    const QTemporaryDir folder;
    qint64 photoBytes = 0;
    // Taken the way the model takes them: a camera picture, reduced and re-encoded.
    for (int i = 0; i < 24; ++i) {
        const QString picked = folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i));
        QImageWriter writer(picked, "jpeg");
        writer.setQuality(92);
        // Every fourth picture is upright: numbers 3, 7, 11, 15, 19 and 23 are 1512 by 2016, the
        // other 18 lie on their side. The last argument differs for each picture. A write that
        // fails is noticed below, when no photo can be made from the file.
        writer.write(photoLikeImage(i % 4 == 3 ? 1512 : 2016, i % 4 == 3 ? 2016 : 1512, i + 1));
        const std::optional<ReportPhoto> photo = makeReportPhoto(picked);
        if (!photo) {
            state.SkipWithError("a photo could not be made");
            return;
        }
        // Counts the bytes after reduction, which is what the document carries, not the size of
        // the picked file.
        photoBytes += photo->imageData.size();
        document.photos.push_back(*photo);
    }
    const QString path = folder.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        if (writeReportPDF(document, path))
            state.SkipWithError("the report could not be written");
    }
    const double fileBytes = double(QFileInfo(path).size());
    state.counters["bytes"] = fileBytes;
    state.counters["photo_bytes"] = double(photoBytes);
    // Shows what the PDF adds to its photos: 10.5 MB written for 10 MB of photos gives 1.05. A
    // figure well above 1 means the pictures take more room in the file than their own data.
    state.counters["size_ratio"] = fileBytes / double(photoBytes);
}
BENCHMARK(BM_WriteReportWith24Photos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
