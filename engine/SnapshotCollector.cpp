/*
 * Builds one snapshot by running the readers one after another over the given sources. A single
 * profiler answer feeds the battery, device and lock readers, and later steps use what earlier
 * ones stored. The battery, registry, kernel, process, defaults and volumes pointers are
 * dereferenced unchecked, so they must be set.
 */
#include "engine/SnapshotCollector.h"

#include "engine/BatteryReader.h"
#include "engine/DeviceReader.h"
#include "engine/LockReader.h"
#include "engine/SecurityReader.h"
#include "engine/StartupReader.h"
#include "engine/StorageReader.h"
#include "engine/SystemProfiler.h"

namespace rodad {

SystemSnapshot collectSnapshot(const SystemSources& sources)
{
    SystemSnapshot snapshot;
    const QVariantMap profiler = runSystemProfiler(sources.run);
    const QVariantMap hardware = firstProfilerItem(QStringLiteral("SPHardwareDataType"), profiler);
    const QVariantMap software = firstProfilerItem(QStringLiteral("SPSoftwareDataType"), profiler);

    snapshot.battery = readBatteryInfo(profiler, *sources.battery);
    snapshot.device = readDeviceInfo(hardware, software,
                                     {*sources.registry, *sources.kernel, *sources.process, *sources.defaults});
    // A battery alone is enough to count as a laptop, so this has to follow both the battery and
    // the device reader.
    snapshot.device.isLaptop = snapshot.device.isLaptop || snapshot.battery.present;
    snapshot.storage = readStorageInfo(sources.run, *sources.volumes);
    snapshot.locks = readLockItems(hardware, sources);
    snapshot.security = readSecurityItems(snapshot.device.macOS, sources.run);
    // No result means no folder could be listed, which is recorded apart from a list that was read
    // and is empty.
    if (std::optional<std::vector<StartupItem>> startup = readStartupItems(sources.homeFolder, sources.rootFolder))
        snapshot.startupItems = std::move(*startup);
    else
        snapshot.startupItemsRead = false;
    snapshot.collectedAt = QDateTime::currentDateTime();
    return snapshot;
}

} // namespace rodad
