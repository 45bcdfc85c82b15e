// USB device names: the ports probe on whatever the system profiler answers, for both
// data types it asks. The names it returns stay within their bounds.
#include "engine/SystemProfiler.h"
#include "functional/probes/ProbeSources.h"
#include "functional/probes/USBProbe.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const rodad::CommandRunner run = [&answer](const QString&, const QStringList&, bool, double) {
        return rodad::CommandResult{0, answer};
    };
    const QStringList names =
        rodad::readUSBDevices(rodad::ProbeSources::underRoot(run, QStringLiteral("/nonexistent-fuzz-root")));
    if (names.size() > rodad::kMaxDeviceNames)
        std::abort();
    for (const QString& name : names) {
        if (name.isEmpty() || name.size() > rodad::kMaxProfilerNameLength + 1)
            std::abort();
    }
    return 0;
}
