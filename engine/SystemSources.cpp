/*
 * Assembles the sources for the running machine: the real command runner, the Linux and file-based
 * implementations, and the No... classes for cloud identity and code signature. Every pointer of
 * the struct is filled, so readers can dereference them. The root folder keeps its default "/".
 */
#include "engine/SystemSources.h"

#include "platform/BatteryService.h"
#include "platform/CloudIdentity.h"
#include "platform/CodeSignature.h"
#include "platform/DeviceRegistry.h"
#include "platform/KernelValues.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"
#include "platform/VolumeInfo.h"

#include <QDir>

namespace rodad {

SystemSources SystemSources::thisMachine()
{
    SystemSources sources;
    sources.run = runCommand;
    sources.registry = std::make_shared<DmiDeviceRegistry>();
    sources.kernel = std::make_shared<LinuxKernelValues>();
    sources.process = std::make_shared<LinuxProcessInfo>();
    sources.homeFolder = QDir::homePath();
    // The defaults are built from the home folder, so that field has to be set first.
    sources.defaults = std::make_shared<PlistUserDefaults>(sources.homeFolder);
    sources.cloudIdentity = std::make_shared<NoCloudIdentity>();
    sources.battery = std::make_shared<SysfsBatteryService>();
    sources.volumes = std::make_shared<StatvfsVolumeInfo>();
    sources.codeSignature = std::make_shared<NoCodeSignature>();
    return sources;
}

} // namespace rodad
