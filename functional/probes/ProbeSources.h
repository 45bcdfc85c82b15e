#pragma once

#include "engine/CommandRunner.h"

#include <QString>

#include <memory>

namespace rodad {

class BatteryService;
class BluetoothControllers;
class UsbDevices;
class WifiInterfaces;

// What the wireless, ports and charging probes read from. The probes run on pool
// threads and may outlive the view that started them, so the sources are shared.
struct ProbeSources {
    CommandRunner run;
    std::shared_ptr<const WifiInterfaces> wifi;
    std::shared_ptr<const BluetoothControllers> bluetooth;
    std::shared_ptr<const UsbDevices> usb;
    std::shared_ptr<const BatteryService> battery;

    // This machine's sources under a root folder (fixture trees in tests).
    static ProbeSources underRoot(CommandRunner run, const QString& root);
    // The real machine; its Bluetooth controller comes from BlueZ on the system bus when it answers.
    static ProbeSources thisMachine();
};

} // namespace rodad
