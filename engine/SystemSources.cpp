#include "engine/SystemSources.h"

#include "platform/CloudIdentity.h"
#include "platform/DeviceRegistry.h"
#include "platform/KernelValues.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"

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
    sources.defaults = std::make_shared<PlistUserDefaults>(sources.homeFolder);
    sources.cloudIdentity = std::make_shared<NoCloudIdentity>();
    return sources;
}

} // namespace rodad
