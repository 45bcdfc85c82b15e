#pragma once

#include "engine/CommandRunner.h"

#include <QString>

#include <memory>

namespace rodad {

class BatteryService;
class CloudIdentity;
class CodeSignature;
class DeviceRegistry;
class KernelValues;
class ProcessInfo;
class UserDefaults;
class VolumeInfo;

// Everything an analysis reads from, handed to the readers as parameters so that
// tests can feed fixtures. thisMachine() gives the real runner and platform layer.
struct SystemSources {
    CommandRunner run;
    std::shared_ptr<const DeviceRegistry> registry;
    std::shared_ptr<const KernelValues> kernel;
    std::shared_ptr<const ProcessInfo> process;
    std::shared_ptr<const UserDefaults> defaults;
    std::shared_ptr<const CloudIdentity> cloudIdentity;
    std::shared_ptr<const BatteryService> battery;
    std::shared_ptr<const VolumeInfo> volumes;
    std::shared_ptr<const CodeSignature> codeSignature;  // for the application scan
    QString rootFolder = QStringLiteral("/");  // system folders (/Library/LaunchAgents, /Applications)
    QString homeFolder;                        // the user's home folder

    static SystemSources thisMachine();
};

} // namespace rodad
