#include "engine/SnapshotCollector.h"

#include "engine/DeviceReader.h"
#include "engine/LockReader.h"
#include "engine/SecurityReader.h"
#include "engine/SystemProfiler.h"

namespace rodad {

SystemSnapshot collectSnapshot(const SystemSources& sources)
{
    SystemSnapshot snapshot;
    const QVariantMap profiler = runSystemProfiler(sources.run);
    const QVariantMap hardware = firstProfilerItem(QStringLiteral("SPHardwareDataType"), profiler);
    const QVariantMap software = firstProfilerItem(QStringLiteral("SPSoftwareDataType"), profiler);

    // Battery: not read yet; BatteryInfo's defaults are the "no battery" record.
    snapshot.device = readDeviceInfo(hardware, software,
                                     {*sources.registry, *sources.kernel, *sources.process, *sources.defaults});
    snapshot.device.isLaptop = snapshot.device.isLaptop || snapshot.battery.present;
    // Storage: its reader fills this next.
    snapshot.locks = readLockItems(hardware, sources);
    snapshot.security = readSecurityItems(snapshot.device.macOS, sources.run);
    // Start-up items: their reader fills these next.
    snapshot.collectedAt = QDateTime::currentDateTime();
    return snapshot;
}

} // namespace rodad
