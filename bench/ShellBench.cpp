// Cold start of the program against a bare Qt window (bench/firstframe), each in a fresh
// process with the same probe loaded into it: time from spawning the process to its first
// painted and flushed frame, the shared objects mapped at that frame (the probe included),
// and the resident memory once it has been idle for half a second. RODAD_COLD_START_BEFORE
// may name an earlier build of the program, started alongside so that before and after
// are measured in one run; the counters carry the load average at the start.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

std::optional<Sample> spawnChild(const char* program, const QString& home)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const char* name : {"QT_QPA_PLATFORM=", "HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=",
                                 "XDG_RUNTIME_DIR=", "LD_PRELOAD=", "RODAD_FIRST_FRAME_FD="})
            replaced = replaced || text.rfind(name, 0) == 0;
        if (!replaced)
            variables.push_back(text);
    }
    variables.push_back("QT_QPA_PLATFORM=offscreen");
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

// Program and bare window alternate, the first of each pair changing every iteration, so
// both see the same machine state.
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
    const char* before = std::getenv("RODAD_COLD_START_BEFORE");
    const double load = loadAverage();
    Totals shellTotals, bareTotals, beforeTotals;
    int runs = 0;
    for (auto _ : state) {
        std::optional<Sample> bare, shell, earlier;
        if (runs % 2 == 0) {
            bare = spawnChild(RODAD_BARE_WINDOW, home.path());
            shell = spawnChild(RODAD_PROGRAM, home.path());
            if (before)
                earlier = spawnChild(before, home.path());
        } else {
            if (before)
                earlier = spawnChild(before, home.path());
            shell = spawnChild(RODAD_PROGRAM, home.path());
            bare = spawnChild(RODAD_BARE_WINDOW, home.path());
        }
        if (!bare || !shell || (before && !earlier)) {
            state.SkipWithError("a program did not paint its window");
            return;
        }
        state.SetIterationTime(shell->seconds);
        shellTotals.add(*shell);
        bareTotals.add(*bare);
        if (earlier)
            beforeTotals.add(*earlier);
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["shell_first_paint_ms"] = 1000 * shellTotals.seconds / runs;
    state.counters["bare_first_paint_ms"] = 1000 * bareTotals.seconds / runs;
    state.counters["ratio_to_bare"] = shellTotals.seconds / bareTotals.seconds;
    state.counters["shell_idle_MB"] = shellTotals.megabytes / runs;
    state.counters["bare_idle_MB"] = bareTotals.megabytes / runs;
    state.counters["shell_libraries"] = shellTotals.libraries / runs;
    state.counters["bare_libraries"] = bareTotals.libraries / runs;
    if (before) {
        state.counters["before_first_paint_ms"] = 1000 * beforeTotals.seconds / runs;
        state.counters["before_ratio_to_bare"] = beforeTotals.seconds / bareTotals.seconds;
        state.counters["before_idle_MB"] = beforeTotals.megabytes / runs;
        state.counters["before_libraries"] = beforeTotals.libraries / runs;
    }
    state.counters["load_average"] = load;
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
