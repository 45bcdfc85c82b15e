// Cold start of the application shell against a bare Qt window, each in a fresh process:
// time from spawning the process to the first paint of its main window, and the
// resident memory once the window has been idle for half a second.
#include "app/ContentView.h"
#include "app/VexoRodadApp.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildVariable = "RODAD_SHELL_BENCH_CHILD";

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Records the moment the window first paints.
class FirstPaint final : public QObject {
public:
    long long at = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && at == 0) {
            at = monotonicNanoseconds();
            fprintf(stderr, "T paint %lld\n", QDateTime::currentMSecsSinceEpoch());
            // exit, not quit: the first-run sheet would refuse to close.
            QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }
};

QWidget* bareWindow()
{
    auto* window = new QMainWindow;
    window->setWindowTitle(QStringLiteral("Vexo Rodad"));
    window->resize(1080, 740);
    window->show();
    return window;
}

QWidget* shellWindow();

// The child's whole life: build the window, wait for its first paint, idle, report.
[[noreturn]] void runChild(const char* variant)
{
    alarm(30);   // a child that never paints must not hold the benchmark forever
    int argc = 1;
    char name[] = "benchmarks";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    FirstPaint paint;
    const bool shell = std::strcmp(variant, "bare") != 0;
    QWidget* window = shell ? shellWindow() : bareWindow();
    if (!window)
        std::_Exit(2);
    window->installEventFilter(&paint);
    window->update();
    QApplication::exec();
    std::printf("RESULT %lld %ld\n", paint.at, residentKilobytes());
    std::fflush(stdout);
    std::_Exit(paint.at > 0 ? 0 : 3);
}

// The spawned copy of this executable runs only this, once main() has set everything up.
const bool childRegistered = [] {
    if (const char* variant = std::getenv(kChildVariable))
        benchmark::RegisterBenchmark("ShellChild", [variant](benchmark::State&) { runChild(variant); });
    return true;
}();

struct Sample {
    double seconds;
    double residentMegabytes;
};

std::optional<Sample> spawnChild(const std::string& variant, const QString& home)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        for (const char* replaced : {"QT_QPA_PLATFORM=", "HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",
                                     "XDG_RUNTIME_DIR=", kChildVariable}) {
            if (text.rfind(replaced, 0) == 0)
                goto skip;
        }
        variables.push_back(text);
    skip:;
    }
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("HOME=" + home.toStdString());
    variables.push_back("XDG_CONFIG_HOME=" + home.toStdString() + "/config");
    variables.push_back("XDG_DATA_HOME=" + home.toStdString() + "/data");
    variables.push_back("XDG_RUNTIME_DIR=" + home.toStdString());
    variables.push_back(std::string(kChildVariable) + "=" + variant);
    std::vector<char*> environment;
    for (std::string& text : variables)
        environment.push_back(text.data());
    environment.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char self[] = "/proc/self/exe";
    char filter[] = "--benchmark_filter=^ShellChild$";
    char* arguments[] = {self, filter, nullptr};
    pid_t child = 0;
    const long long start = monotonicNanoseconds();
    const int spawned = posix_spawn(&child, self, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long paintedAt = 0;
    long resident = 0;
    const size_t result = output.find("RESULT ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result == std::string::npos
        || std::sscanf(output.c_str() + result, "RESULT %lld %ld", &paintedAt, &resident) != 2)
        return std::nullopt;
    return Sample{(paintedAt - start) / 1e9, resident / 1024.0};
}

// Shell and bare window alternate in each iteration, so both see the same machine state.
void coldStart(benchmark::State& state, bool accepted)
{
    if (std::getenv(kChildVariable)) {
        state.SkipWithError("not inside a child");
        return;
    }
    QTemporaryDir home;
    if (accepted) {
        QDir().mkpath(home.filePath(QStringLiteral("config/Vexo Tech Lab")));
        QFile settings(home.filePath(QStringLiteral("config/Vexo Tech Lab/Vexo Rodad.conf")));
        if (!settings.open(QIODevice::WriteOnly) || settings.write("[General]\nlegal.eulaAcceptedVersion=1.1\n") < 0) {
            state.SkipWithError("cannot write the settings");
            return;
        }
    }
    double shellTotal = 0, bareTotal = 0, shellMemory = 0, bareMemory = 0;
    int runs = 0;
    for (auto _ : state) {
        const std::optional<Sample> bare = spawnChild("bare", home.path());
        const std::optional<Sample> shell = spawnChild("shell", home.path());
        if (!bare || !shell) {
            state.SkipWithError("the child process did not paint its window");
            return;
        }
        state.SetIterationTime(shell->seconds);
        shellTotal += shell->seconds;
        bareTotal += bare->seconds;
        shellMemory += shell->residentMegabytes;
        bareMemory += bare->residentMegabytes;
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["shell_first_paint_ms"] = 1000 * shellTotal / runs;
    state.counters["bare_first_paint_ms"] = 1000 * bareTotal / runs;
    state.counters["ratio_to_bare"] = shellTotal / bareTotal;
    state.counters["shell_idle_MB"] = shellMemory / runs;
    state.counters["bare_idle_MB"] = bareMemory / runs;
}

void BM_ColdStartFirstRun(benchmark::State& state)
{
    coldStart(state, false);
}
void BM_ColdStartAccepted(benchmark::State& state)
{
    coldStart(state, true);
}

BENCHMARK(BM_ColdStartFirstRun)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartAccepted)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

QWidget* shellWindow()
{
    // What main() does; the child ends with the process, so the application is never freed.
    fprintf(stderr, "T prepare0 %lld\n", QDateTime::currentMSecsSinceEpoch());
    rodad::VexoRodadApp::prepare(*qApp);
    fprintf(stderr, "T prepare1 %lld\n", QDateTime::currentMSecsSinceEpoch());
    auto* app = new rodad::VexoRodadApp;
    auto* w = app->start();
    fprintf(stderr, "T started %lld\n", QDateTime::currentMSecsSinceEpoch());
    return w;
}

} // namespace
