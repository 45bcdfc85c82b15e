/*
 * Times three hardware readers, for USB devices, wireless adapters and the charger, against small
 * trees of sysfs-like files in a temporary folder, so the devices found don't depend on the
 * machine. Each benchmark writes its tree first, then builds the sources or the service over that
 * root, and only then enters the timed loop, so the writing is not measured. The USB and wireless
 * readers also get a runner that returns an empty result. The folder lives as long as the
 * benchmark function, which must therefore outlast each read.
 */
#include "functional/probes/ChargerProbe.h"
#include "functional/probes/ProbeSources.h"
#include "functional/probes/USBProbe.h"
#include "functional/probes/WirelessProbe.h"
#include "platform/BatteryService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace rodad;

namespace {

// Creates the missing parent folders first, so callers can write attributes in any order. A file
// that cannot be opened is skipped without a word, and the reader then meets a tree without that
// attribute.
void writeAttribute(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

// The Mac's tool is missing here: the runner answers nothing, as runCommand does for a missing tool.
CommandResult noProfiler(const QString&, const QStringList&, bool, double)
{
    return {};
}

// 4 buses, each with 4 hubs of 3 devices: 64 devices, plus the root hubs and an interface each.
void BM_ReadUSBDevices64(benchmark::State& state)
{
    QTemporaryDir root;
    const QString devices = root.filePath(QStringLiteral("sys/bus/usb/devices/"));
    int count = 0;
    for (int bus = 1; bus <= 4; ++bus) {
        writeAttribute(devices + QStringLiteral("usb%1/product").arg(bus), "xHCI Host Controller\n");
        for (int hub = 1; hub <= 4; ++hub) {
            const QString hubEntry = QStringLiteral("%1-%2").arg(bus).arg(hub);
            writeAttribute(devices + hubEntry + QStringLiteral("/product"), "USB2.0 Hub\n");
            // An interface is a bare folder with a colon in its name and no product file. It lies
            // beside the devices, so a listing of the folder meets both.
            QDir().mkpath(devices + hubEntry + QStringLiteral(":1.0"));
            ++count;
            for (int port = 1; port <= 3; ++port) {
                // Bus 1, hub 2, port 3 gives the device 1-2.3 and its interface 1-2.3:1.0.
                writeAttribute(devices + hubEntry + QStringLiteral(".%1/product").arg(port), "USB Device\n");
                QDir().mkpath(devices + hubEntry + QStringLiteral(".%1:1.0").arg(port));
                ++count;
            }
        }
    }
    const ProbeSources sources = ProbeSources::underRoot(noProfiler, root.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(readUSBDevices(sources));
    // 4 × 4 hubs and 4 × 4 × 3 devices below them make 64; the four root hubs are not in the
    // count.
    state.counters["devices"] = count;
}
BENCHMARK(BM_ReadUSBDevices64)->Unit(benchmark::kMicrosecond);

void BM_ReadWirelessInfoWithoutProfiler(benchmark::State& state)
{
    QTemporaryDir root;
    const QString sys = root.filePath(QStringLiteral("sys/class/"));
    writeAttribute(sys + QStringLiteral("net/eth0/flags"), "0x1003\n");
    writeAttribute(sys + QStringLiteral("net/lo/flags"), "0x9\n");
    writeAttribute(sys + QStringLiteral("net/wlan0/flags"), "0x1003\n");
    QDir().mkpath(sys + QStringLiteral("net/wlan0/wireless"));
    writeAttribute(sys + QStringLiteral("ieee80211/phy0/rfkill0/soft"), "0\n");
    writeAttribute(sys + QStringLiteral("ieee80211/phy0/rfkill0/hard"), "0\n");
    // A relative link resolves from the folder that holds it: two steps up from net/wlan0 is
    // sys/class, where ieee80211/phy0 was written above.
    QFile::link(QStringLiteral("../../ieee80211/phy0"), sys + QStringLiteral("net/wlan0/phy80211"));
    writeAttribute(sys + QStringLiteral("bluetooth/hci0/rfkill1/soft"), "0\n");
    writeAttribute(sys + QStringLiteral("bluetooth/hci0/rfkill1/hard"), "0\n");
    writeAttribute(root.filePath(QStringLiteral("sys/devices/usb1/1-3/product")), "Bluetooth Adapter\n");
    QDir().mkpath(root.filePath(QStringLiteral("sys/devices/usb1/1-3/1-3:1.0")));
    // Three steps up from bluetooth/hci0 is sys. The link ends at the interface folder, so the
    // product name lies one level above its target.
    QFile::link(QStringLiteral("../../../devices/usb1/1-3/1-3:1.0"), sys + QStringLiteral("bluetooth/hci0/device"));

    const ProbeSources sources = ProbeSources::underRoot(noProfiler, root.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(readWirelessInfo(sources));
}
BENCHMARK(BM_ReadWirelessInfoWithoutProfiler)->Unit(benchmark::kMicrosecond);

void BM_ChargerPoll(benchmark::State& state)
{
    QTemporaryDir root;
    const QString supply = root.filePath(QStringLiteral("sys/class/power_supply/"));
    // The figures agree with each other: 3870000 of 4500000 is the 86 % given as capacity.
    const std::pair<const char*, QByteArray> battery[] = {
        {"type", "Battery\n"}, {"present", "1\n"}, {"status", "Charging\n"}, {"capacity", "86\n"},
        {"charge_full", "4500000\n"}, {"charge_full_design", "5000000\n"}, {"charge_now", "3870000\n"},
        {"cycle_count", "312\n"}, {"temp", "305\n"}, {"voltage_min_design", "11400000\n"},
        {"serial_number", "SN-1\n"}};
    for (const auto& [name, content] : battery)
        writeAttribute(supply + QStringLiteral("BAT0/") + QLatin1String(name), content);
    writeAttribute(supply + QStringLiteral("AC/type"), "Mains\n");
    writeAttribute(supply + QStringLiteral("AC/online"), "1\n");
    const SysfsBatteryService service(root.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(readChargerState(service));
}
BENCHMARK(BM_ChargerPoll)->Unit(benchmark::kMicrosecond);

} // namespace
