/*
 * Runs collectSnapshot() over a set of platform sources and checks which source a snapshot field
 * comes from and what takes its place when that source fails. Machine supplies the sources:
 * readers rooted in a temporary tree, plus fakes for commands, battery and volume, so a test fills
 * the tree and the fakes first and collects afterwards. The order of the queries is read from the
 * log the fake tools keep. One test goes through RodadModel with the real command runner, and the
 * last one reads the platform the tests run on.
 */
#include "engine/SnapshotCollector.h"
#include "engine/RodadModel.h"
#include "engine/EngineFakes.h"
#include "platform/CodeSignature.h"
#include "platform/DeviceRegistry.h"
#include "platform/KernelValues.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"
#include "support/PlistText.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"
#include "support/Eventually.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

using namespace rodad;
using rodad::testing::FakeBatteryService;
using rodad::testing::FakeTools;
using rodad::testing::FakeVolumeInfo;

namespace {

// The sources hold paths into tree and a runner that logs into tools, so a Machine has to outlive
// the SystemSources built from it.
struct Machine {
    TempTree tree;
    FakeTools tools;

    // std::nullopt for battery stands for a machine without one, and for volume for figures that
    // can't be read.
    SystemSources sources(std::optional<QVariantMap> battery, std::optional<VolumeCapacities> volume)
    {
        SystemSources s;
        s.run = tools.runner();
        s.rootFolder = tree.path(QStringLiteral("root"));
        s.homeFolder = tree.path(QStringLiteral("home"));
        s.registry = std::make_shared<DmiDeviceRegistry>(s.rootFolder);
        s.kernel = std::make_shared<LinuxKernelValues>(s.rootFolder);
        s.process = std::make_shared<LinuxProcessInfo>(s.rootFolder);
        s.defaults = std::make_shared<PlistUserDefaults>(s.homeFolder);
        s.battery = std::make_shared<FakeBatteryService>(std::move(battery));
        s.volumes = std::make_shared<FakeVolumeInfo>(volume);
        s.codeSignature = std::make_shared<NoCodeSignature>();
        return s;
    }
};

// A charge of 41 out of 100 reads as 41 %. MaxCapacity is not taken as battery health: without a
// usable profiler answer maxCapacityPercent stays empty although this map says 100.
const QVariantMap kLiveBattery{{QStringLiteral("BatteryInstalled"), true},
                               {QStringLiteral("CurrentCapacity"), 41},
                               {QStringLiteral("MaxCapacity"), 100}};

} // namespace

TEST(SnapshotCollector, ReadsEverySourceInOrder)
{
    Machine machine;
    machine.tools.answers.insert(QStringLiteral("SPPowerDataType"), {0, fixture(QStringLiteral("profiler/laptop.json"))});
    // The keys are the last arguments of the commands. Nothing is set for "/", so the disk reader
    // goes on with disk0.
    machine.tools.answers.insert(QStringLiteral("disk0"), {0, fixture(QStringLiteral("diskutil/whole-disk.plist"))});
    machine.tree.write(QStringLiteral("home/Library/LaunchAgents/com.example.agent.plist"),
                       xmlPlist(QVariantMap{{QStringLiteral("Label"), QStringLiteral("com.example.agent")}}));
    // The file name says daemon but the Label inside is com.example.sync, so the check further
    // down shows that the label comes from the content.
    machine.tree.write(QStringLiteral("root/Library/LaunchDaemons/com.example.daemon.plist"),
                       fixture(QStringLiteral("launchd/com.example.sync.binary.plist")));

    const QDateTime before = QDateTime::currentDateTime();
    const SystemSnapshot snapshot = collectSnapshot(machine.sources(kLiveBattery, VolumeCapacities{1000, 50}));

    // The profiler, diskutil for "/" and diskutil for disk0 make three calls. The test has to stop
    // here with fewer, since front() and at(1) need their entries.
    ASSERT_GE(machine.tools.calls.size(), 3u);
    EXPECT_EQ(machine.tools.calls.front().front(), QStringLiteral("/usr/sbin/system_profiler"));
    EXPECT_EQ(machine.tools.calls.at(1), (QStringList{QStringLiteral("/usr/sbin/diskutil"), QStringLiteral("info"),
                                                      QStringLiteral("-plist"), QStringLiteral("/")}));
    EXPECT_EQ(snapshot.device.machineName, QStringLiteral("MacBook Air"));
    EXPECT_TRUE(snapshot.device.isLaptop);
    EXPECT_TRUE(snapshot.battery.present);
    // Health comes from the profiler fixture and charge from the live battery, so the two sources
    // have to be merged.
    EXPECT_EQ(snapshot.battery.maxCapacityPercent, 87);
    EXPECT_EQ(snapshot.battery.chargePercent, 41);
    EXPECT_EQ(snapshot.storage.mediaName, QStringLiteral("APPLE SSD AP0512Z"));
    EXPECT_EQ(snapshot.storage.status, RodadStatus::warning);  // 95 % of the volume used
    ASSERT_EQ(snapshot.startupItems.size(), 2u);
    EXPECT_EQ(snapshot.startupItems[0].scope, QStringLiteral("Utente attuale"));
    EXPECT_EQ(snapshot.startupItems[1].label, QStringLiteral("com.example.sync"));
    EXPECT_GE(snapshot.collectedAt, before);
}

TEST(SnapshotCollector, ABatteryMakesALaptopWhateverTheName)
{
    Machine machine;
    machine.tools.answers.insert(QStringLiteral("SPPowerDataType"),
                                 {0, fixture(QStringLiteral("profiler/desktop.json"))});
    const SystemSnapshot desktop = collectSnapshot(machine.sources(std::nullopt, std::nullopt));
    EXPECT_EQ(desktop.device.machineName, QStringLiteral("Mac mini"));
    EXPECT_FALSE(desktop.battery.present);
    EXPECT_EQ(desktop.battery.status, RodadStatus::info);
    EXPECT_FALSE(desktop.device.isLaptop);

    // The profiler still answers "Mac mini"; the battery source alone has changed, so the new
    // isLaptop value comes from it.
    const SystemSnapshot withBattery = collectSnapshot(machine.sources(kLiveBattery, std::nullopt));
    EXPECT_TRUE(withBattery.device.isLaptop);
}

TEST(SnapshotCollector, BadProfilerOutputFallsBackWithoutCrashing)
{
    const QByteArray laptop = fixture(QStringLiteral("profiler/laptop.json"));
    // 131 is odd, so i * 131 + 7 runs through all 256 byte values before it repeats (7, 138, 13
    // and so on). The noise is the same on each run, which keeps a failure reproducible.
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    // Each text comes with exit code 0, so it has to be rejected by its content. The ten-megabyte
    // one ends before its list and outer object are closed, and the nested one would exhaust the
    // stack of a parser that recurses without a depth limit.
    const std::vector<std::pair<const char*, QByteArray>> outputs = {
        {"empty", {}},
        {"garbage", "system_profiler: command not found\n"},
        {"binary", noise},
        {"cut off", laptop.left(laptop.size() / 2)},
        {"a JSON list", "[{\"SPPowerDataType\": []}]"},
        {"ten megabytes", "{\"SPHardwareDataType\": [{\"machine_name\": \"" + QByteArray(10 * 1024 * 1024, 'x') + "\"}"},
        {"deep nesting", QByteArray("[").repeated(100000) + QByteArray("]").repeated(100000)},
    };
    for (const auto& [name, output] : outputs) {
        SCOPED_TRACE(name);
        Machine machine;
        machine.tools.answers.insert(QStringLiteral("SPPowerDataType"), {0, output});
        const SystemSnapshot snapshot = collectSnapshot(machine.sources(kLiveBattery, std::nullopt));
        EXPECT_EQ(snapshot.device.machineName, QStringLiteral("Mac"));
        EXPECT_TRUE(snapshot.battery.present);  // from the live service alone
        EXPECT_FALSE(snapshot.battery.maxCapacityPercent.has_value());
        EXPECT_EQ(snapshot.battery.status, RodadStatus::unknown);
        EXPECT_EQ(snapshot.storage.status, RodadStatus::unknown);
    }
}

// The hardware query of a tool that never stops writing ("[1]," without end): the real
// runner keeps at most its cap, the analysis ends with the identity unknown, and the
// model holds a snapshot to report on.
TEST(SnapshotCollector, AnEndlessHardwareAnswerEndsWithTheIdentityUnknown)
{
    Machine machine;
    // exec puts yes in place of the shell, so the process the runner started is itself the one
    // that writes without end.
    const QString endless = machine.tree.script(QStringLiteral("endless"),
                                                "printf '{\"SPHardwareDataType\":['\nexec yes '[1],'\n");
    SystemSources sources = machine.sources(kLiveBattery, std::nullopt);
    // Shared because the runner is copied into the model along with sources; atomic so that the
    // test can read the value whichever thread stored it.
    auto kept = std::make_shared<std::atomic<qsizetype>>(0);
    // fakes takes the old runner before sources.run is overwritten, so commands other than the
    // profiler still get their fake answers.
    sources.run = [endless, kept, fakes = sources.run](const QString& path, const QStringList& arguments, bool merge,
                                                       double timeout) {
        if (path != QLatin1String("/usr/sbin/system_profiler"))
            return fakes(path, arguments, merge, timeout);
        CommandResult result = runCommand(endless, arguments, merge, timeout);
        kept->store(std::max(kept->load(), result.bytes.size()));
        return result;
    };

    RodadModel model([sources] { return collectSnapshot(sources); }, [] { return std::vector<AppSignature>(); });
    model.analyze();
    // Both conditions count: a model that isn't running may have no snapshot yet, and the lines
    // below dereference it.
    WAIT_UNTIL(!model.isRunning() && model.snapshot().has_value());
    // A value above 0 proves that the script ran; with 0 the check of the cap would pass without
    // testing anything.
    EXPECT_GT(kept->load(), 0);
    EXPECT_LE(kept->load(), kMaxCommandOutput);
    const DeviceInfo& device = model.snapshot()->device;
    EXPECT_EQ(device.machineName, QStringLiteral("Mac"));
    EXPECT_EQ(device.modelIdentifier, QStringLiteral("—"));
    EXPECT_TRUE(model.snapshot()->battery.present);
}

TEST(SnapshotCollector, ThisMachineReadsItsOwnRootVolume)
{
    const SystemSources sources = SystemSources::thisMachine();
    // Stops the test on a null source, because codeSignature is dereferenced at the end.
    ASSERT_TRUE(sources.battery && sources.volumes && sources.codeSignature);
    const SystemSnapshot snapshot = collectSnapshot(sources);
    // No disk utility here: the disk reads as unknown, the volume figures are real.
    EXPECT_EQ(snapshot.storage.mediaName, QStringLiteral("Disco interno"));
    EXPECT_EQ(snapshot.storage.status, RodadStatus::unknown);
    ASSERT_TRUE(snapshot.storage.volumeCapacity);
    EXPECT_GT(*snapshot.storage.volumeCapacity, 0);
    EXPECT_FALSE(sources.codeSignature->isAvailable());
}
