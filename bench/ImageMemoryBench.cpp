// The window while a heavy logo is chosen, and the memory a whole job leaves behind.
//
// Logo: the longest the main thread goes without turning its event loop, from the click on
// "Scegli logo…" until the logo is stored or refused, for a 17 MB SVG of 300,000 circles
// (refused) and for the largest SVG still taken (drawn on a worker thread).
//
// Memory: in a fresh process, an analysis of this machine with the report page shown, 24
// phone photos and a PDF export, then one idle second: the resident size then and at its
// peak, against a bare Qt window measured in the same run.
#include "engine/RodadModel.h"
#include "platform/Dialogs.h"
#include "report/ReportExport.h"
#include "report/ReportView.h"
#include "report/PhotoLikeImage.h"
#include "report/archive/ReportArchive.h"
#include "report/settings/SettingsView.h"

#include "BenchApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

using namespace rodad;

namespace {

// Holds the photos' folder and also marks the child: runJob sets it, and a process that finds it
// registers the job and refuses to start further children.
constexpr const char* kJobVariable = "RODAD_JOB_MEMORY_CHILD";
// Shared by the code that writes the photos, the child that adds them and the check that all were
// kept, so the three must stay in step.
constexpr int kJobPhotos = 24;

// Returns the path it was given, or an empty string when the file cannot be opened.
QString svgOfCircles(const QString& path, int circles)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3000\" height=\"3000\" viewBox=\"0 0 3000 3000\">\n");
    for (int i = 0; i < circles; ++i) {
        const int x = (i * 7919) % 3000;
        const int y = (i * 104729) % 3000;
        // Radii run from 4 to 43. The colour is an unsigned product that wraps at 32 bits, cut to
        // its low 24 bits and padded to six hex digits: circle 1 gets 3779b1.
        file.write(QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"#%4\"/>\n")
                       .arg(x)
                       .arg(y)
                       .arg(4 + i % 40)
                       .arg((i * 2654435761u) & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                       .toUtf8());
    }
    file.write("</svg>\n");
    return path;
}

// Points the per-user folders at a scratch folder while it lives.
class ScratchProfile {
public:
    ScratchProfile()
    {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            // An unset variable is kept as nullopt, apart from one set to an empty value, so the
            // destructor can put back exactly what was there.
            m_saved.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
            qputenv(name, m_folder.filePath(QString::fromLatin1(name)).toLocal8Bit());
        }
    }
    // Runs before m_folder is destroyed, so the variables no longer point at the scratch folder
    // when it is removed.
    ~ScratchProfile()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    QString path(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

// Clicks the logo button of a new settings view in each iteration and runs the event loop until
// the save is over. A 1 ms timer on the same thread measures the stalls: it can fire only when the
// loop turns, so a long gap between two ticks is time the window could not respond.
void chooseSvgLogo(benchmark::State& state, int circles)
{
    ensureStyledBenchApplication();
    // Declared before the archive and the views, so it outlives them and the per-user folders stay
    // redirected while they exist.
    const ScratchProfile profile;
    const QString svg = svgOfCircles(profile.path(QStringLiteral("logo.svg")), circles);
    auto dialogs = std::make_shared<ScriptedDialogs>();
    Dialogs::setShared(dialogs);
    ReportArchive archive(profile.path(QStringLiteral("archivio")));
    double longest = 0;
    double total = 0;
    bool stored = false;
    for (auto _ : state) {
        SettingsView view(archive);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            state.SkipWithError("the window was not shown");
        // Queued before the click, because the panel asks for its answer inside the click's
        // handler.
        dialogs->openAnswers.push_back(QStringList{svg});
        QElapsedTimer clock;
        qint64 lastTurn = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            // Ticks at 1 ms and then at 41 ms make a stall of 40 ms. The timer's own interval is
            // part of each gap, so about 1 ms is the floor.
            longest = std::max(longest, double(now - lastTurn) / 1e6);
            lastTurn = now;
        });
        // The clock starts with lastTurn at 0, so the first gap runs from here and takes in the
        // whole click handler.
        clock.start();
        tick.start();
        // The click runs the (scripted) panel and the start of the save in its handler.
        QTest::mouseClick(view.chooseLogoButton(), Qt::LeftButton);
        while (view.isSavingLogo())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
        const qint64 end = clock.nsecsElapsed();
        // The stretch after the last tick has no later tick to record it, so it is added by hand;
        // otherwise a stall at the very end would be missed.
        longest = std::max(longest, double(end - lastTurn) / 1e6);
        total += double(end) / 1e6;
        // A hidden error label is taken as a stored logo. Each iteration overwrites the value, so
        // the counter tells the outcome of the last one.
        stored = view.logoErrorLabel()->isHidden();
    }
    // A new, empty script replaces this one, so answers left in it cannot reach a later benchmark.
    Dialogs::setShared(std::make_shared<ScriptedDialogs>());
    state.counters["longest_stall_ms"] = longest;
    state.counters["until_done_ms"] = total / double(state.iterations());
    state.counters["stored"] = stored ? 1 : 0;
    state.counters["svg_MB"] = double(QFileInfo(svg).size()) / 1e6;
}

void BM_ChooseLogoSvgOf300kCircles(benchmark::State& state)
{
    chooseSvgLogo(state, 300'000);
}
BENCHMARK(BM_ChooseLogoSvgOf300kCircles)->Iterations(3)->Unit(benchmark::kMillisecond);

// Just within the bounds: drawn, on a worker thread.
void BM_ChooseLogoLargestSvgTaken(benchmark::State& state)
{
    chooseSvgLogo(state, 19'000);
}
BENCHMARK(BM_ChooseLogoLargestSvgTaken)->Iterations(3)->Unit(benchmark::kMillisecond);

// Reads one number from this process's status: a line such as "VmRSS:   123456 kB" gives 123456.
// The field is passed with its colon, so it cannot match a longer name. Returns -1 when the file
// or the field is not there.
long statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Has no time limit of its own; in the job, the limit is the one runJob sets on the whole child.
void waitFor(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// The job, run in the child process.
const bool jobChildRegistered = [] {
    // Runs during static initialisation, so the job is registered before main begins. Without the
    // variable nothing is registered, and an ordinary run does not contain the job.
    const char* photos = std::getenv(kJobVariable);
    if (!photos)
        return false;
    benchmark::RegisterBenchmark("JobMemoryChild", [photos](benchmark::State&) {
        ensureStyledBenchApplication();
        QTemporaryDir output;
        auto dialogs = std::make_shared<ScriptedDialogs>();
        // The PDF's destination is queued ahead, so the export finds an answer and no one has to
        // choose a file.
        dialogs->saveAnswers.push_back(output.filePath(QStringLiteral("report.pdf")));
        Dialogs::setShared(dialogs);
        ReportArchive archive(output.filePath(QStringLiteral("archivio")));

        RodadModel model;
        ReportView page(model);
        page.resize(1080, 740);
        page.show();
        model.analyze();
        // All three must hold: the app scan is checked apart from the analysis, and work still
        // going on would distort the memory read later.
        waitFor([&] { return model.snapshot() && !model.isRunning() && !model.isScanningApps(); });
        QStringList paths;
        for (int i = 0; i < kJobPhotos; ++i)
            paths << QString::fromLocal8Bit(photos) + QStringLiteral("/foto-%1.jpg").arg(i);
        model.addPhotos(paths);
        waitFor([&] { return !model.photoIntake(); });
        createReportPDF(model, archive, [](const QString&) {});
        // The file's existence is the sign of success; the messages handed to the callback are
        // ignored.
        const bool exported = QFileInfo::exists(output.filePath(QStringLiteral("report.pdf")));
        QElapsedTimer idle;
        idle.start();
        // The loop keeps turning during the idle second, so deferred deletions and other queued
        // work are done before the reading.
        while (idle.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // Goes to standard error, which the parent forwards, so it stays out of the output that is
        // searched for the result.
        if (std::getenv("RODAD_JOB_MEMORY_MALLOC_INFO"))
            malloc_info(0, stderr);
        // Read while the page, the model and its photos are still alive: the figure is what an
        // open window holds, not what is left after teardown.
        std::printf("RESULT %ld %ld %d %zu\n", statusKilobytes("VmRSS:"), statusKilobytes("VmHWM:"),
                    exported ? 1 : 0, model.photos().size());
        std::fflush(stdout);
        // Ends the process without destructors or the benchmark library's report. _Exit need not
        // flush stdio, hence the flush just before it.
        std::_Exit(0);
    });
    return true;
}();

// Each child gets its own home, with settings, data and cache below it, so nothing stored by one
// run or by the user changes the next. The offscreen platform needs no display.
QProcessEnvironment scratchEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    return environment;
}

// Resident and peak kilobytes of the job, or of the bare window (no peak: -1).
std::optional<std::pair<long, long>> runJob(const QString& photos, const QString& home)
{
    // Starts this same executable again, with a filter anchored at both ends so that only the job
    // runs. A separate process matters for the peak, which would otherwise include the making of
    // the photos. Gives nullopt on a timeout of ten minutes, a crash or a non-zero exit code.
    QProcess child;
    QProcessEnvironment environment = scratchEnvironment(home);
    environment.insert(QString::fromLatin1(kJobVariable), photos);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--benchmark_filter=^JobMemoryChild$")});
    if (!child.waitForFinished(600'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    const QByteArray output = child.readAllStandardOutput();
    // Other text may come before the result, so the marker is searched for rather than expected at
    // the start.
    const qsizetype at = output.indexOf("RESULT ");
    long resident = 0, peak = 0;
    int exported = 0;
    size_t kept = 0;
    // A job that exported nothing or kept fewer than 24 photos would look lighter than it is, so
    // its figures are dropped.
    if (at < 0
        || std::sscanf(output.constData() + at, "RESULT %ld %ld %d %zu", &resident, &peak, &exported, &kept) != 4
        || !exported || kept != size_t(kJobPhotos))
        return std::nullopt;
    return std::make_pair(resident, peak);
}

std::optional<long> bareWindow(const QString& home)
{
    // Starts the bare window's program with the probe preloaded and reads the line the probe
    // prints. Only the second of its three numbers, the resident kilobytes, is passed on.
    QProcess child;
    QProcessEnvironment environment = scratchEnvironment(home);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RODAD_FIRST_FRAME_PROBE));
    // The probe writes its line to standard output.
    environment.insert(QStringLiteral("RODAD_FIRST_FRAME_FD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(RODAD_BARE_WINDOW), {});
    if (!child.waitForFinished(120'000) || child.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    const QByteArray output = child.readAllStandardOutput();
    const qsizetype at = output.indexOf("RESULT ");
    long long paintedAt = 0, libraries = 0;
    long resident = 0;
    if (at < 0 || std::sscanf(output.constData() + at, "RESULT %lld %ld %lld", &paintedAt, &resident, &libraries) != 3)
        return std::nullopt;
    return resident;
}

void BM_ResidentAfterAnalysisPhotosAndExport(benchmark::State& state)
{
    // Inside a child this benchmark must not run, or each child would start children of its own.
    if (std::getenv(kJobVariable)) {
        state.SkipWithError("not inside a child");
        return;
    }
    ensureBenchApplication();
    QTemporaryDir scratch;
    const QString photos = scratch.filePath(QStringLiteral("foto"));
    QDir().mkpath(photos);
    {
        // Distinct 12-megapixel phone pictures.
        for (int i = 0; i < kJobPhotos; ++i) {
            // The third argument differs for each picture, from 1 to 24. They are written once,
            // before the timed loop, and shared by both runs.
            if (!photoLikeImage(4032, 3024, i + 1).save(photos + QStringLiteral("/foto-%1.jpg").arg(i), "JPEG", 90)) {
                state.SkipWithError("cannot write the photos");
                return;
            }
        }
    }
    double job = 0, peak = 0, bare = 0;
    int runs = 0;
    for (auto _ : state) {
        // The run's number keeps the homes apart: home-0 and home-0-bare, then home-1 and
        // home-1-bare.
        const QString home = scratch.filePath(QStringLiteral("home-%1").arg(runs));
        const std::optional<std::pair<long, long>> measured = runJob(photos, home);
        const std::optional<long> window = bareWindow(home + QStringLiteral("-bare"));
        if (!measured || !window) {
            state.SkipWithError("the job or the bare window did not report");
            return;
        }
        // Kilobytes to megabytes: 204800 becomes 200. The sums are divided by the number of runs
        // at the end, so the counters are means.
        job += double(measured->first) / 1024;
        peak += double(measured->second) / 1024;
        bare += double(*window) / 1024;
        ++runs;
    }
    state.counters["job_resident_MB"] = job / runs;
    state.counters["job_peak_MB"] = peak / runs;
    state.counters["bare_window_MB"] = bare / runs;
}
BENCHMARK(BM_ResidentAfterAnalysisPhotosAndExport)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
