#pragma once

#include "engine/Records.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace rodad {

class DeviceRegistry;
class KernelValues;
class ProcessInfo;
class UserDefaults;

// Kernel value by name as trimmed text; none when missing or empty.
std::optional<QString> sysctlString(const KernelValues& kernel, const QString& name);

// Device-tree product name (data trimmed of zero bytes, or text).
std::optional<QString> readProductName(const DeviceRegistry& registry);

// First text value of "CPU Names" in the system profiler's cached preferences.
std::optional<QString> readCachedMarketingName(const UserDefaults& defaults);

std::optional<QString> readPlatformSerial(const DeviceRegistry& registry);

struct DeviceSources {
    const DeviceRegistry& registry;
    const KernelValues& kernel;
    const ProcessInfo& process;
    const UserDefaults& defaults;
};

// Identity from the profiler's hardware and software items, each field falling back
// to the registry, kernel values, cached preferences and process information.
DeviceInfo readDeviceInfo(const QVariantMap& hardware, const QVariantMap& software, const DeviceSources& sources);

} // namespace rodad
