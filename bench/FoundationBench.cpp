// Foundation costs: the profiler answer and the command runner (a whole analysis here is
// in the readers' benchmarks).
#include "engine/CommandRunner.h"
#include "engine/DeviceReader.h"
#include "engine/SnapshotCollector.h"
#include "engine/SystemProfiler.h"
#include "platform/DeviceRegistry.h"
#include "platform/KernelValues.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves declaring this to the program; the bare spawn below passes it on so its child gets
// this process's environment.
extern char** environ;

namespace {

using namespace rodad;

// Builds the answer in memory, so no real profiler runs. Nearly all of its bulk is the 2300 power
// entries, which the benchmark parses but does not hand to the device reader.
QByteArray profilerAnswerOf300KB()
{
    QJsonArray power;
    for (int i = 0; i < 2300; ++i)
        power.append(QJsonObject{{"_name", QString("sppower_item_%1").arg(i)}, {"value", QString(90, 'x')}});
    const QJsonObject hardware{{"machine_name", "MacBook Pro"},   {"machine_model", "Mac15,7"},
                               {"chip_type", "Apple M3 Pro"},    {"number_processors", "proc 12:6:6"},
                               {"physical_memory", "36 GB"},     {"serial_number", "C02BENCH"}};
    const QJsonObject root{{"SPHardwareDataType", QJsonArray{hardware}},
                           {"SPSoftwareDataType", QJsonArray{QJsonObject{{"os_version", "macOS 14.5"}}}},
                           {"SPPowerDataType", power}};
    return QJsonDocument(root).toJson();
}

// Times parsing and device reading together. The JSON and the four sources the reader draws on are
// built before the loop, so their construction is not counted.
void BM_ParseAndReadDevice300KB(benchmark::State& state)
{
    const QByteArray json = profilerAnswerOf300KB();
    const DmiDeviceRegistry registry;
    const LinuxKernelValues kernel;
    const LinuxProcessInfo process;
    const PlistUserDefaults defaults(QDir::homePath());
    for (auto _ : state) {
        const QVariantMap answer = parseProfilerAnswer(json);
        DeviceInfo device = readDeviceInfo(firstProfilerItem("SPHardwareDataType", answer),
                                           firstProfilerItem("SPSoftwareDataType", answer),
                                           {registry, kernel, process, defaults});
        benchmark::DoNotOptimize(device);
    }
    // Measured from the generated text, so it includes the indentation that toJson() adds by
    // default.
    state.counters["answer_KB"] = static_cast<double>(json.size()) / 1024.0;
}
BENCHMARK(BM_ParseAndReadDevice300KB)->Unit(benchmark::kMillisecond);

// The floor for BM_RunCommandTrue: the same program started and waited for with nothing around it.
void BM_BareSpawnTrue(benchmark::State& state)
{
    // A writable array because argv holds char*, which a string literal cannot initialise in C++.
    char path[] = "/bin/true";
    char* argv[] = {path, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        // posix_spawn returns 0 on success and an error number otherwise, so pid is waited for
        // only when a child exists.
        if (posix_spawn(&pid, path, nullptr, nullptr, argv, environ) == 0) {
            int status = 0;
            // Waiting puts the child's whole life in the timing and reaps it; without this, each
            // iteration would leave a zombie.
            waitpid(pid, &status, 0);
        }
    }
}
BENCHMARK(BM_BareSpawnTrue)->Unit(benchmark::kMicrosecond);

// Subtract BM_BareSpawnTrue, reported in the same unit, to see what the runner adds to a bare
// spawn.
void BM_RunCommandTrue(benchmark::State& state)
{
    for (auto _ : state) {
        CommandResult result = runCommand("/bin/true", {}, false, 30);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RunCommandTrue)->Unit(benchmark::kMicrosecond);

} // namespace
