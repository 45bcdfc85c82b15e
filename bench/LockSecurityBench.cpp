#include "engine/LockReader.h"
#include "engine/SecurityReader.h"
#include "engine/SystemSources.h"

#include <benchmark/benchmark.h>

namespace {

// The lock and security readers as collectSnapshot runs them on this machine,
// where the Mac's tools are missing and the home folder has no account traces.
void BM_LockAndSecurityReaders(benchmark::State& state)
{
    const rodad::SystemSources sources = rodad::SystemSources::thisMachine();
    const QVariantMap hardware;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rodad::readLockItems(hardware, sources));
        benchmark::DoNotOptimize(rodad::readSecurityItems(QStringLiteral("14.4.1"), sources.run));
    }
}
BENCHMARK(BM_LockAndSecurityReaders)->Unit(benchmark::kMicrosecond);

// The same readers fed ten megabytes of output by every tool.
void BM_SecurityReaderHugeOutput(benchmark::State& state)
{
    const QByteArray huge(10 * 1024 * 1024, 'x');
    const rodad::CommandRunner run = [&huge](const QString&, const QStringList&, bool, double) {
        return rodad::CommandResult{0, huge};
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(rodad::readSecurityItems(QStringLiteral("14.4.1"), run));
}
BENCHMARK(BM_SecurityReaderHugeOutput)->Unit(benchmark::kMillisecond);

} // namespace
