// The longest the main thread stands still (the longest gap between turns of its event
// loop) while the first recording of a fresh account starts: GStreamer finds no plug-in
// registry and builds one. From the microphone view's creation to the recording under way,
// through the record button pressed as soon as it can be. Target: at most 100 ms.
// GStreamer is set up once per process: run this benchmark on its own
// (--benchmark_filter=FirstRecording), on a private audio server of its own.
#include "BenchApplication.h"
#include "functional_devices/AudioServerRecipe.h"

#include "app/components/CapsuleButton.h"
#include "functional/audio/MicTestView.h"
#include "functional/audio/MicTester.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/prctl.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

// GStreamer's own answer (its gboolean is an int); the benchmarks do not build against its headers.
extern "C" int gst_is_initialized(void);

using namespace rodad;

namespace {

// A private server with a null output and a virtual input "mic" as the default source,
// for this benchmark alone; stopped with the process.
QProcess* startAudioServer(const QString& root)
{
    QDir(root).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(root).mkpath(QStringLiteral("home"));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    auto* server = new QProcess;
    server->setProcessEnvironment(environment);
    server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server->start(QStringLiteral("pulseaudio"), privateAudioServerArguments());
    if (!server->waitForStarted(5000))
        return nullptr;
    ::setenv("PULSE_SERVER", qPrintable(QStringLiteral("unix:") + root + QStringLiteral("/runtime/pulse/native")), 1);
    for (int i = 0; i < 200 && QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("stat")}) != 0; ++i)
        QThread::msleep(50);
    QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QStringLiteral("mic")});
    return server;
}

void BM_FirstRecordingWithAnEmptyRegistry(benchmark::State& state)
{
    ensureBenchApplication();
    if (gst_is_initialized()) {
        state.SkipWithError("GStreamer is already set up in this process: run with --benchmark_filter=FirstRecording");
        return;
    }
    QTemporaryDir root;
    QFile registry(root.filePath(QStringLiteral("registry.bin")));
    if (!registry.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    registry.close();
    ::setenv("GST_REGISTRY", qPrintable(registry.fileName()), 1);
    QProcess* server = startAudioServer(root.filePath(QStringLiteral("audio")));
    if (!server || server->state() != QProcess::Running) {
        state.SkipWithError("pulseaudio did not start");
        return;
    }

    double longest = 0;
    double total = 0;
    for (auto _ : state) {
        // The loop below never waits for events: the gap between two of its turns is the time one step
        // of the main thread took (making the view, handling events, pressing the button).
        QElapsedTimer clock;
        clock.start();
        qint64 lastTurn = 0;
        auto turn = [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, double(now - lastTurn) / 1e6);
            lastTurn = now;
        };
        auto* view = new MicTestView;
        view->show();
        turn();
        auto* record = view->findChild<CapsuleButton*>();
        bool pressed = false;
        while (view->tester().phase() != MicTester::Phase::recording
               && view->tester().phase() != MicTester::Phase::failed && clock.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            turn();
            if (!pressed && record && record->isEnabled()) {
                record->click();
                pressed = true;
            }
        }
        total = double(clock.nsecsElapsed()) / 1e6;
        if (view->tester().phase() != MicTester::Phase::recording)
            state.SkipWithError("the recording did not start");
        delete view;
        state.SetIterationTime(total / 1e3);
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["to_recording_ms"] = total;
    server->terminate();
    server->waitForFinished(5000);
    delete server;
}
BENCHMARK(BM_FirstRecordingWithAnEmptyRegistry)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace
