// The Bluetooth controller from whatever the system profiler answers; the machine has
// no Wi-Fi or Bluetooth of its own to fall back on.
#include "engine/SystemProfiler.h"
#include "functional/probes/ProbeSources.h"
#include "functional/probes/WirelessProbe.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const rodad::CommandRunner run = [&answer](const QString&, const QStringList&, bool, double) {
        return rodad::CommandResult{0, answer};
    };
    const rodad::WirelessInfo info =
        rodad::readWirelessInfo(rodad::ProbeSources::underRoot(run, QStringLiteral("/nonexistent-fuzz-root")));
    if (info.wifiInterface || info.wifiPowered)
        std::abort();
    if (info.bluetoothChipset
        && (info.bluetoothChipset->isEmpty() || info.bluetoothChipset->size() > rodad::kMaxProfilerNameLength + 1))
        std::abort();
    return 0;
}
