/*
 * Feeds SysfsBatteryService with power supply folders, some from stored fixtures and some written
 * on the spot, and compares the property map it returns. The tables go through batteryWith(),
 * which builds a fresh tree for each case, so no attribute leaks from one case into the next. An
 * absent key and an invalid QVariant are treated as the same thing throughout, which lets one
 * comparison cover both "has this value" and "was left out". The last test checks that a huge
 * number of supplies costs little memory.
 */
#include "platform/BatteryService.h"
#include "support/PeakMemory.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

QString fixtureRoot(const char* machine)
{
    // RODAD_FIXTURES has to be a string literal, as it is joined with the next literal at compile
    // time.
    return QStringLiteral(RODAD_FIXTURES "/power_supply/") + QLatin1String(machine);
}

// Gives an invalid QVariant both for a missing map and for a missing key. Tests that must tell the
// two apart assert the map first.
QVariant value(const std::optional<QVariantMap>& properties, const char* key)
{
    return properties ? properties->value(QLatin1String(key)) : QVariant();
}

// A battery folder with the given attribute files, plus an optional mains supply.
std::optional<QVariantMap> batteryWith(const std::map<QString, QByteArray>& attributes,
                                       const std::map<QString, QByteArray>& mains = {})
{
    TempTree tree;
    // The type file marks the folder as a battery, so even a case without attributes gets a
    // property map and not an empty optional.
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n");
    for (const auto& [name, content] : attributes)
        tree.write(QStringLiteral("sys/class/power_supply/BAT0/") + name, content);
    // With an empty map no AC folder is made at all, which differs from a mains supply that lacks
    // an "online" file.
    if (!mains.empty()) {
        tree.write(QStringLiteral("sys/class/power_supply/AC/type"), "Mains\n");
        for (const auto& [name, content] : mains)
            tree.write(QStringLiteral("sys/class/power_supply/AC/") + name, content);
    }
    // The map is read and returned by value while the tree still exists; the tree goes out of
    // scope only afterwards.
    return SysfsBatteryService(tree.path()).properties();
}

} // namespace

TEST(SysfsBatteryService, LaptopWithChargeFiguresAndUsbCharger)
{
    const std::optional<QVariantMap> properties = SysfsBatteryService(fixtureRoot("laptop")).properties();
    ASSERT_TRUE(properties);
    const QVariantMap expected{
        {QStringLiteral("BatteryInstalled"), true},
        {QStringLiteral("CycleCount"), qint64{312}},
        {QStringLiteral("DesignCapacity"), qint64{5000}},
        {QStringLiteral("AppleRawMaxCapacity"), qint64{4500}},
        {QStringLiteral("CurrentCapacity"), qint64{57}},
        {QStringLiteral("MaxCapacity"), qint64{100}},
        {QStringLiteral("Temperature"), qint64{3050}},
        {QStringLiteral("IsCharging"), true},
        {QStringLiteral("ExternalConnected"), true},
        {QStringLiteral("Serial"), QStringLiteral("SN-BAT0-123")},
        {QStringLiteral("AdapterDetails"), QVariantMap{{QStringLiteral("Watts"), qint64{65}}}},
    };
    // Compares the whole map, so an extra key fails the test just as a missing or wrong one does.
    EXPECT_EQ(*properties, expected);
}

TEST(SysfsBatteryService, EnergyFiguresBecomeMilliampHours)
{
    const std::optional<QVariantMap> properties = SysfsBatteryService(fixtureRoot("energy")).properties();
    ASSERT_TRUE(properties);
    // Energy divided by voltage gives charge: 57 / 11.4 = 5 Ah, or 5000 mAh.
    EXPECT_EQ(value(properties, "DesignCapacity"), qint64{5000});       // 57 Wh at 11.4 V
    EXPECT_EQ(value(properties, "AppleRawMaxCapacity"), qint64{4500});  // 51.3 Wh at 11.4 V
    EXPECT_EQ(value(properties, "IsCharging"), false);
    EXPECT_EQ(value(properties, "ExternalConnected"), false);  // the adapter is offline
    // Keys without a source are left out rather than set to zero or to empty text.
    EXPECT_FALSE(properties->contains(QStringLiteral("AdapterDetails")));
    EXPECT_FALSE(properties->contains(QStringLiteral("Temperature")));
    EXPECT_FALSE(properties->contains(QStringLiteral("Serial")));
}

TEST(SysfsBatteryService, NoSystemBatteryGivesNone)
{
    // A desktop: a wireless mouse's battery and a mains supply, nothing of the machine's own.
    EXPECT_FALSE(SysfsBatteryService(fixtureRoot("desktop")).properties());
    // A tree without any power supply folder must give the same answer as a folder with no system
    // battery.
    TempTree empty;
    EXPECT_FALSE(SysfsBatteryService(empty.path()).properties());
}

namespace {

struct SysfsValueCase {
    const char* name;
    std::map<QString, QByteArray> attributes;
    const char* key;
    QVariant expected;  // invalid: the key is absent
};

} // namespace

TEST(SysfsBatteryService, BadValuesAreSkipped)
{
    // The kernel gives charge in microampere-hours, so 4999600 is 4999.6 mAh and rounds to 5000.
    // Temperature goes from tenths to hundredths of a degree, 312 becoming 3120. In the case with
    // both figures the energy would give 57000000 / 11400000 = 5 Ah, or 5000 mAh, so the expected
    // 4000 shows that the charge was used. The binary value passes its length explicitly, because
    // it starts with a zero byte that would otherwise end it.
    const std::vector<SysfsValueCase> cases = {
        {"cycle count text", {{"cycle_count", "unknown\n"}}, "CycleCount", {}},
        {"cycle count negative", {{"cycle_count", "-1\n"}}, "CycleCount", {}},
        {"cycle count zero", {{"cycle_count", "0\n"}}, "CycleCount", qint64{0}},
        {"cycle count empty", {{"cycle_count", ""}}, "CycleCount", {}},
        {"cycle count past 64 bits", {{"cycle_count", "99999999999999999999\n"}}, "CycleCount", {}},
        {"capacity with a unit", {{"capacity", "57%\n"}}, "CurrentCapacity", {}},
        {"capacity binary", {{"capacity", QByteArray("\x00\xff", 2)}}, "CurrentCapacity", {}},
        {"temperature negative", {{"temp", "-50\n"}}, "Temperature", {}},
        {"temperature tenths", {{"temp", "312\n"}}, "Temperature", qint64{3120}},
        {"charge design a word", {{"charge_full_design", "lots\n"}}, "DesignCapacity", {}},
        {"charge rounded to mAh", {{"charge_full_design", "4999600\n"}}, "DesignCapacity", qint64{5000}},
        {"energy without voltage", {{"energy_full_design", "57000000\n"}}, "DesignCapacity", {}},
        {"energy with zero voltage", {{"energy_full_design", "57000000\n"}, {"voltage_min_design", "0\n"}},
         "DesignCapacity", {}},
        {"charge wins over energy",
         {{"charge_full", "4000000\n"}, {"energy_full", "57000000\n"}, {"voltage_min_design", "11400000\n"}},
         "AppleRawMaxCapacity", qint64{4000}},
        {"not present", {{"present", "0\n"}}, "BatteryInstalled", false},
        {"present unreadable", {{"present", "?\n"}}, "BatteryInstalled", true},
        {"status full", {{"status", "Full\n"}}, "IsCharging", false},
        {"status missing", {}, "IsCharging", {}},
        {"serial blank", {{"serial_number", " \n"}}, "Serial", {}},
    };
    for (const SysfsValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QVariantMap> properties = batteryWith(c.attributes);
        // A bad value may cost its own key but never the whole map.
        ASSERT_TRUE(properties);
        EXPECT_EQ(value(properties, c.key), c.expected);
    }
    // Capacity percent always comes with its maximum, and only then.
    EXPECT_EQ(value(batteryWith({{"capacity", "80\n"}}), "MaxCapacity"), qint64{100});
    // The percentage is unreadable here, so its maximum has to go as well.
    EXPECT_FALSE(batteryWith({{"capacity", "x\n"}})->contains(QStringLiteral("MaxCapacity")));
}

namespace {

// An invalid external means that the connection state is unknown, which is not the same as false.
struct MainsCase {
    const char* name;
    std::map<QString, QByteArray> mains;
    QVariant external;
    QVariant watts;
};

} // namespace

TEST(SysfsBatteryService, AdapterFromTheMainsSupply)
{
    // Watts are volts times amperes: 20000000 microvolts and 4500000 microamperes are 20 V * 4.5 A
    // = 90 W. The offline case has the same figures, so only the "online" value can account for
    // the missing adapter.
    const std::vector<MainsCase> cases = {
        {"no mains supply", {}, {}, {}},
        {"online, no figures", {{"online", "1\n"}}, true, {}},
        {"offline", {{"online", "0\n"}}, false, {}},
        {"online unreadable", {{"online", "yes\n"}}, {}, {}},
        {"online with 20 V 4.5 A", {{"online", "1\n"}, {"voltage_max", "20000000\n"}, {"current_max", "4500000\n"}},
         true, qint64{90}},
        {"offline figures are not an adapter",
         {{"online", "0\n"}, {"voltage_max", "20000000\n"}, {"current_max", "4500000\n"}}, false, {}},
        {"negative current", {{"online", "1\n"}, {"voltage_max", "20000000\n"}, {"current_max", "-1\n"}}, true, {}},
    };
    for (const MainsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QVariantMap> properties = batteryWith({}, c.mains);
        ASSERT_TRUE(properties);
        EXPECT_EQ(value(properties, "ExternalConnected"), c.external);
        const QVariant adapter = value(properties, "AdapterDetails");
        // A missing adapter and an adapter without "Watts" both end as an invalid QVariant, so the
        // cases do not tell them apart.
        EXPECT_EQ(adapter.isValid() ? adapter.toMap().value(QStringLiteral("Watts")) : QVariant(), c.watts);
    }
}

// Twenty thousand supplies: only the first by name are read, and the listing keeps no more
// than their names, so the peak hardly moves. The chargers past the bound say "online" and are never looked at.
TEST(SysfsBatteryService, ThousandsOfSuppliesAreReadUpToTheBound)
{
    TempTree tree;
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n");
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/capacity"), "57\n");
    // QDir::mkdir() creates only the last folder of a path, so the writes above must come first to
    // make its parents.
    const QDir supplies(tree.path() + QStringLiteral("/sys/class/power_supply"));
    for (int i = 0; i < 20000; ++i) {
        // Padding to five digits makes the order by name equal the order by number: usb-00002
        // comes before usb-00010. BAT0 sorts ahead of them all.
        const QString name = QStringLiteral("usb-%1").arg(i, 5, 10, QLatin1Char('0'));
        // From 100 on, empty folders are enough: they lengthen the listing without the cost of two
        // more files each.
        if (i >= 100) {
            ASSERT_TRUE(supplies.mkdir(name));
            continue;
        }
        tree.write(QStringLiteral("sys/class/power_supply/") + name + QStringLiteral("/type"), "USB\n");
        // BAT0 and the 63 offline chargers, usb-00000 to usb-00062, make 64 supplies. The first
        // one that says "online" is usb-00063, the 65th by name, so a reader that goes that far
        // reports a connected charger.
        tree.write(QStringLiteral("sys/class/power_supply/") + name + QStringLiteral("/online"), i < 63 ? "0\n" : "1\n");
    }
    // Reset after the tree is built, so that the memory used for creating 20000 folders does not
    // hide what the read itself needs.
    ASSERT_TRUE(resetPeakResident());
    const qint64 before = peakResidentKilobytes();
    const std::optional<QVariantMap> properties = SysfsBatteryService(tree.path()).properties();
    const qint64 growth = peakResidentKilobytes() - before;
    ASSERT_TRUE(properties);
    EXPECT_EQ(value(properties, "CurrentCapacity"), QVariant(qint64{57}));
    // False rather than invalid: the offline chargers were read, and none of the online ones was.
    EXPECT_EQ(value(properties, "ExternalConnected"), QVariant(false));
    // The growth is in kilobytes, so the limit is 8 MiB.
    if (kPeakMemoryIsMeaningful) {
        EXPECT_LT(growth, 8 * 1024) << "peak grew by " << growth / 1024 << " MiB";
    }
}
