// The audio instruments: rendering a second of tone against real time; metering a second
// of microphone input against real time; and opening the speaker view to the first sound
// on the server's output. Targets: 200× real time, 50× real time (under 2 % of one
// core), under 150 ms.
#include "BenchApplication.h"
#include "functional_devices/AudioServerRecipe.h"
#include "app/components/CapsuleButton.h"
#include "plugins/media/LevelProbe.h"
#include "functional/audio/SpeakerTestView.h"
#include "plugins/media/ToneSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace rodad;

namespace {

void BM_RenderOneSecondOfStereoTone(benchmark::State& state)
{
    ToneSource source(48000, 2);
    source.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    source.setPan(-1);
    std::vector<char> buffer(48000 * 2 * sizeof(float));
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.read(buffer.data(), qint64(buffer.size())));
        benchmark::ClobberMemory();
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderOneSecondOfStereoTone)->Unit(benchmark::kMicrosecond);

// Stops the server and removes its folder however the benchmark process ends (return,
// exit, abort, a crash or a kill): a shell waits for the end of a pipe that only this process
// holds open, and does the cleaning when it reads end of file.
void removeWhenThisProcessEnds(qint64 server, const QString& folder)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    // Only the guard inherits the reading end; the writing end stays here, unwritten.
    fcntl(ends[0], F_SETFD, 0);
    QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("read _ < /proc/self/fd/$3; kill \"$1\" 2>/dev/null; i=0; "
                        "while kill -0 \"$1\" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done; "
                        "kill -9 \"$1\" 2>/dev/null; rm -rf -- \"$2\""),
         QStringLiteral("guard"), QString::number(server), folder, QString::number(ends[0])});
    ::close(ends[0]);
}

// A private server with a null output and a virtual input (kept to the end of the process).
bool ensurePrivateAudioServer()
{
    static QProcess* server = nullptr;
    if (server)
        return server->state() == QProcess::Running;
    auto* root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/rodad-bench-XXXXXX"));
    // The guard removes it, after the server has stopped.
    root->setAutoRemove(false);
    QDir(root->path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(root->filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(root->path()).mkpath(QStringLiteral("home"));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root->filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("HOME"), root->filePath(QStringLiteral("home")));
    server = new QProcess;
    server->setProcessEnvironment(environment);
    // Never outlives the benchmark, even when it is killed.
    server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server->start(QStringLiteral("pulseaudio"), privateAudioServerArguments());
    if (!server->waitForStarted(5000)) {
        QDir(root->path()).removeRecursively();
        return false;
    }
    removeWhenThisProcessEnds(server->processId(), root->path());
    const QString socket = root->filePath(QStringLiteral("runtime/pulse/native"));
    ::setenv("PULSE_SERVER", qPrintable(QStringLiteral("unix:") + socket), 1);
    for (int i = 0; i < 200 && QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("stat")}) != 0; ++i)
        QThread::msleep(50);
    QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QStringLiteral("mic")});
    return server->state() == QProcess::Running;
}

// The meter's share of a recording: a second of mono input at 44.1 kHz handed over in
// 10 ms blocks, as the recording's thread does, and read every 50 ms, as the meter does.
void BM_LevelProbeOnOneSecondOfInput(benchmark::State& state)
{
    std::vector<qint16> block(441);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<qint16>((i * 7919) % 65536 - 32768);
    for (auto _ : state) {
        LevelProbe probe;
        for (int blocks = 0; blocks < 100; ++blocks) {
            probe.add(block);
            if (blocks % 5 == 4)
                benchmark::DoNotOptimize(probe.averagePower());
        }
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelProbeOnOneSecondOfInput)->Unit(benchmark::kMicrosecond);

void BM_OpenSpeakerViewToFirstSound(benchmark::State& state)
{
    ensureBenchApplication();
    if (!ensurePrivateAudioServer()) {
        state.SkipWithError("pulseaudio did not start");
        return;
    }
    // Silence keeps the output running, so its monitor delivers from the first moment.
    QProcess carrier;
    carrier.setStandardInputFile(QStringLiteral("/dev/zero"));
    carrier.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("--device=out"),
                                            QStringLiteral("--raw"), QStringLiteral("--latency-msec=20")});
    carrier.waitForStarted();
    // The recorder of the output's monitor runs through every iteration and is delivering
    // before the first: starting one takes far longer than the view to sound.
    QProcess monitor;
    monitor.start(QStringLiteral("parec"), {QStringLiteral("--device=out.monitor"), QStringLiteral("--raw"),
                                            QStringLiteral("--format=float32le"), QStringLiteral("--channels=2"),
                                            QStringLiteral("--latency-msec=5"), QStringLiteral("--process-time-msec=5")});
    QElapsedTimer warming;
    warming.start();
    qint64 delivered = 0;
    QByteArray pending;
    while (monitor.waitForStarted(100) && delivered < 48000 * 2 && warming.elapsed() < 20000) {
        monitor.waitForReadyRead(50);
        pending += monitor.readAllStandardOutput();
        delivered = pending.size();
    }
    if (delivered == 0) {
        state.SkipWithError("the output's monitor delivers nothing");
        monitor.kill();
        monitor.waitForFinished();
        carrier.kill();
        carrier.waitForFinished();
        return;
    }
    double fastest = 1e9;
    for (auto _ : state) {
        // Whatever played before this iteration is not its sound.
        QThread::msleep(100);
        pending += monitor.readAllStandardOutput();
        // Whole stereo frames only, so the samples read next stay aligned.
        pending = pending.right(pending.size() % 8);

        QElapsedTimer clock;
        clock.start();
        auto* view = new SpeakerTestView;
        view->show();
        for (auto* button : view->findChildren<CapsuleButton*>()) {
            if (button->text() == QStringLiteral("Sinistra"))
                button->click();
        }
        bool heard = false;
        while (!heard && clock.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            monitor.waitForReadyRead(1);
            pending += monitor.readAllStandardOutput();
            const qsizetype whole = pending.size() - pending.size() % 8;
            std::vector<float> samples(size_t(whole) / sizeof(float));
            std::memcpy(samples.data(), pending.constData(), samples.size() * sizeof(float));
            pending.remove(0, whole);
            for (const float sample : samples)
                heard = heard || std::abs(sample) > 0.01f;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        fastest = std::min(fastest, double(clock.nsecsElapsed()) / 1e6);
        delete view;
    }
    monitor.kill();
    monitor.waitForFinished();
    carrier.kill();
    carrier.waitForFinished();
    state.counters["fastest_ms"] = fastest;
}
BENCHMARK(BM_OpenSpeakerViewToFirstSound)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

} // namespace
