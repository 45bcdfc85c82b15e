/*
 * Checks how readWirelessInfo fills its optional fields, where an unset one means that nothing was
 * found. Bluetooth comes from the profiler's JSON, with the machine's tree as a fallback, and
 * Wi-Fi comes from the tree. Each test pairs a fake profiler with a SysfsTree and compares the
 * fields one by one.
 */
#include "ProbeFakes.h"

#include "functional/probes/ProbeSources.h"
#include "functional/probes/WirelessProbe.h"
#include "support/QtPrint.h"
#include "support/SysfsTree.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// The profiler is taken by value, so the answer goes into a copy. The copy shares its record of
// calls with the caller's object, which is why a test can still read what was asked afterwards.
WirelessInfo readWith(const QByteArray& bluetoothAnswer, const SysfsTree& tree, FakeProfiler profiler = {})
{
    profiler.answers.insert(QStringLiteral("SPBluetoothDataType"), bluetoothAnswer);
    return readWirelessInfo(ProbeSources::underRoot(profiler.runner(), tree.path()));
}

// The argument is pasted in as raw JSON, so a case can also pass something that is not an object,
// such as a bare text.
QByteArray controller(const QByteArray& properties)
{
    return R"({"SPBluetoothDataType":[{"controller_properties":)" + properties + "}]}";
}

} // namespace

TEST(ReadWirelessInfo, ProfilerControllerStateAndChipset)
{
    struct Case {
        const char* name;
        QByteArray answer;
        std::optional<bool> state;
        std::optional<QString> chipset;
    };
    // A state that is text always gives a value: "attrib_on" and "ON" are on, other texts such as
    // "disabled" are off. A number or a missing entry leaves it unset. The chipset is trimmed, and
    // one of only spaces counts as none.
    const Case cases[] = {
        {"on", controller(R"({"controller_state":"attrib_on","controller_chipset":" BCM_4387 \n"})"), true,
         QStringLiteral("BCM_4387")},
        {"upper-case ON", controller(R"({"controller_state":"ON"})"), true, std::nullopt},
        {"off", controller(R"({"controller_state":"attrib_off","controller_chipset":"BCM_4387"})"), false,
         QStringLiteral("BCM_4387")},
        {"any other text is off", controller(R"({"controller_state":"disabled","controller_chipset":"X"})"), false,
         QStringLiteral("X")},
        {"chipset of spaces", controller(R"({"controller_state":"attrib_on","controller_chipset":"   "})"), true,
         std::nullopt},
        {"values of another kind", controller(R"({"controller_state":1,"controller_chipset":4387})"), std::nullopt,
         std::nullopt},
        {"properties not an object", controller(R"("attrib_on")"), std::nullopt, std::nullopt},
        {"empty list", R"({"SPBluetoothDataType":[]})", std::nullopt, std::nullopt},
        {"list holding a text", R"({"SPBluetoothDataType":["x"]})", std::nullopt, std::nullopt},
        {"top level a list", R"([{"controller_properties":{"controller_state":"attrib_on"}}])", std::nullopt,
         std::nullopt},
        {"not JSON", "system_profiler: command not found", std::nullopt, std::nullopt},
        {"no output", "", std::nullopt, std::nullopt},
    };
    // An empty tree keeps the fallback from filling fields that a case expects to be unset.
    const SysfsTree noController;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProfiler profiler;
        const WirelessInfo info = readWith(c.answer, noController, profiler);
        EXPECT_EQ(info.bluetoothState, c.state);
        EXPECT_EQ(info.bluetoothChipset, c.chipset);
        // One question is asked whatever the answer, so a bad answer does not lead to a retry or a
        // second data type.
        EXPECT_EQ(*profiler.asked, QStringList{QStringLiteral("SPBluetoothDataType")});
        EXPECT_TRUE(profiler.badCalls->isEmpty()) << profiler.badCalls->join(QLatin1Char('\n')).toStdString();
    }
}

TEST(ReadWirelessInfo, MachineControllerOnlyWhenTheProfilerGivesNothing)
{
    SysfsTree tree;
    tree.bluetooth(QStringLiteral("hci0"), SysfsTree::Switch{true, false}, "Intel Bluetooth\n");

    const WirelessInfo fromMachine = readWith("", tree);
    EXPECT_EQ(fromMachine.bluetoothState, false);
    EXPECT_EQ(fromMachine.bluetoothChipset, QStringLiteral("Intel Bluetooth"));

    // The two sources are not mixed. The profiler gave a state but no chipset, and the chipset
    // stays unset although the tree has "Intel Bluetooth".
    const WirelessInfo fromProfiler = readWith(controller(R"({"controller_state":"attrib_on"})"), tree);
    EXPECT_EQ(fromProfiler.bluetoothState, true);
    EXPECT_FALSE(fromProfiler.bluetoothChipset);
}

TEST(ReadWirelessInfo, WifiInterfaceAndPowerFromTheMachine)
{
    struct Case {
        const char* name;
        std::optional<SysfsTree::Switch> radio;  // none: no Wi-Fi interface at all
        std::optional<QString> interface;
        std::optional<bool> powered;
    };
    const Case cases[] = {
        {"up", SysfsTree::Switch{}, QStringLiteral("wlan0"), true},
        {"blocked", SysfsTree::Switch{true, false}, QStringLiteral("wlan0"), false},
        {"none", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SysfsTree tree;
        // The wired interface is there in every case, so "none" also shows that it is not taken
        // for Wi-Fi.
        tree.wired(QStringLiteral("enp3s0"));
        if (c.radio)
            tree.wifi(QStringLiteral("wlan0"), "0x1003", *c.radio);
        const WirelessInfo info = readWith("", tree);
        EXPECT_EQ(info.wifiInterface, c.interface);
        EXPECT_EQ(info.wifiPowered, c.powered);
    }
}
