// Cold start of the program against a bare Qt window (bench/firstframe), each in a fresh
// process with the same probe loaded into it: time from spawning the process to its first
// painted and flushed frame, the shared objects mapped at that frame (the probe included),
// and the resident memory once it has been idle for half a second. The bare window with one
// line of text ("label") is timed alongside: the floor for any window that draws text.
// RODAD_COLD_START_BEFORE may name an earlier build of the program, started alongside so
// that before and after are measured in one run; the counters carry the load average at
// the start. The programs draw on an X server of the benchmark's own when Xvfb is installed
// (x_server 1), offscreen otherwise; RODAD_COLD_START_PLATFORM names another Qt platform
// (xcb, with DISPLAY set, for a running X server's window).
#include "support/PrivateXServer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

struct Sample {
    double seconds;
    double residentMegabytes;
    double libraries;
};

double loadAverage()
{
    double minute = -1;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &minute) != 1)
            minute = -1;
        std::fclose(file);
    }
    return minute;
}

// The running sums of one program over the iterations.
struct Totals {
    double seconds = 0;
    double megabytes = 0;
    double libraries = 0;

    void add(const Sample& sample)
    {
        seconds += sample.seconds;
        megabytes += sample.residentMegabytes;
        libraries += sample.libraries;
    }
};

// The platform and display the programs are started with.
struct Screen {
    std::string platform;
    std::string display;
};

// The platform asked for, else a private X server when Xvfb is installed, else offscreen.
// The server is started once and kept for the whole run.
Screen screenForChildren()
{
    if (const char* platform = std::getenv("RODAD_COLD_START_PLATFORM")) {
        const char* display = std::getenv("DISPLAY");
        return {platform, display ? display : ""};
    }
    static const std::unique_ptr<PrivateXServer> server = [] {
        return QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ? nullptr
                                                                               : std::make_unique<PrivateXServer>();
    }();
    if (server && !server->display().isEmpty())
        return {"xcb", server->display().toStdString()};
    return {"offscreen", ""};
}

std::optional<Sample> spawnChild(const char* program, const QString& home, const Screen& screen)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const char* name : {"QT_QPA_PLATFORM=", "HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",
                                 "XDG_RUNTIME_DIR=", "LD_PRELOAD=", "RODAD_FIRST_FRAME_FD=", "DISPLAY="})
            replaced = replaced || text.rfind(name, 0) == 0;
        if (!replaced)
            variables.push_back(text);
    }
    variables.push_back("QT_QPA_PLATFORM=" + screen.platform);
    if (!screen.display.empty())
        variables.push_back("DISPLAY=" + screen.display);
    variables.push_back("HOME=" + home.toStdString());
    variables.push_back("XDG_CONFIG_HOME=" + home.toStdString() + "/config");
    variables.push_back("XDG_DATA_HOME=" + home.toStdString() + "/data");
    variables.push_back("XDG_RUNTIME_DIR=" + home.toStdString());
    variables.push_back(std::string("LD_PRELOAD=") + RODAD_FIRST_FRAME_PROBE);
    variables.push_back("RODAD_FIRST_FRAME_FD=3");
    std::vector<char*> environment;
    for (std::string& text : variables)
        environment.push_back(text.data());
    environment.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's own output is not the benchmark's.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
    std::string path = program;
    char* arguments[] = {path.data(), nullptr};
    pid_t child = 0;
    const long long start = monotonicNanoseconds();
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environment.data());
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
    long long libraries = 0;
    const size_t result = output.find("RESULT ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result == std::string::npos
        || std::sscanf(output.c_str() + result, "RESULT %lld %ld %lld", &paintedAt, &resident, &libraries) != 3)
        return std::nullopt;
    return Sample{double(paintedAt - start) / 1e9, double(resident) / 1024.0, double(libraries)};
}

// One program started each iteration, with its running sums.
struct Contender {
    const char* name;
    const char* path;
    Totals totals;
};

// The programs take turns, the first one changing every iteration, so all see the same
// machine state.
void coldStart(benchmark::State& state, bool accepted)
{
    QTemporaryDir home;
    if (accepted) {
        QDir().mkpath(home.filePath(QStringLiteral("config/Vexo Tech Lab")));
        QFile settings(home.filePath(QStringLiteral("config/Vexo Tech Lab/Vexo Rodad.conf")));
        if (!settings.open(QIODevice::WriteOnly) || settings.write("[General]\nlegal.eulaAcceptedVersion=1.1\n") < 0) {
            state.SkipWithError("cannot write the settings");
            return;
        }
    }
    std::vector<Contender> contenders{{"shell", RODAD_PROGRAM, {}},
                                      {"bare", RODAD_BARE_WINDOW, {}},
                                      {"label", RODAD_LABEL_WINDOW, {}}};
    if (const char* before = std::getenv("RODAD_COLD_START_BEFORE"))
        contenders.push_back({"before", before, {}});
    const Screen screen = screenForChildren();
    const double load = loadAverage();
    int runs = 0;
    for (auto _ : state) {
        double shellSeconds = 0;
        for (size_t turn = 0; turn < contenders.size(); ++turn) {
            Contender& contender = contenders[(turn + size_t(runs)) % contenders.size()];
            const std::optional<Sample> sample = spawnChild(contender.path, home.path(), screen);
            if (!sample) {
                state.SkipWithError((std::string(contender.name) + " did not paint its window").c_str());
                return;
            }
            contender.totals.add(*sample);
            if (&contender == &contenders.front())
                shellSeconds = sample->seconds;
        }
        state.SetIterationTime(shellSeconds);
        ++runs;
    }
    if (runs == 0)
        return;
    const double bareSeconds = contenders[1].totals.seconds;
    for (const Contender& contender : contenders) {
        const std::string name = contender.name;
        state.counters[name + "_first_paint_ms"] = 1000 * contender.totals.seconds / runs;
        state.counters[name + "_idle_MB"] = contender.totals.megabytes / runs;
        state.counters[name + "_libraries"] = contender.totals.libraries / runs;
        if (name != "bare")
            state.counters[(name == "shell" ? std::string() : name + "_") + "ratio_to_bare"]
                = contender.totals.seconds / bareSeconds;
    }
    state.counters["ratio_to_label"] = contenders[0].totals.seconds / contenders[2].totals.seconds;
    state.counters["load_average"] = load;
    state.counters["x_server"] = screen.platform == "xcb" ? 1 : 0;
}

void BM_ColdStartFirstRun(benchmark::State& state)
{
    coldStart(state, false);
}
void BM_ColdStartAccepted(benchmark::State& state)
{
    coldStart(state, true);
}

BENCHMARK(BM_ColdStartFirstRun)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartAccepted)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
