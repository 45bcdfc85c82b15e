/*
 * Checks how battery properties become a charger state: a percent worked out from two capacities,
 * and readings kept only when their type fits. The first test calls the percent calculation alone;
 * the others go through readChargerState, with fixed property maps or with a sysfs tree written to
 * a temporary folder. A reading that cannot be used comes out absent, not as zero or a clamped
 * number.
 */
#include "ProbeFakes.h"

#include "functional/probes/ChargerProbe.h"
#include "platform/BatteryService.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

using namespace rodad;

TEST(ChargerPercent, TruncatedHundredUnchangedBelowOneAbsent)
{
    struct Case {
        QVariant current;
        QVariant maximum;
        std::optional<int> percent;
    };
    // 4321 of 5000 is 86.42 and gives 86. The upper limit lies between two rows: 150 of 100 is
    // kept, 151 of 100 is not, and 9000 of 5000 fails as 180. A maximum may be a floating-point
    // number but not a text.
    const Case cases[] = {
        {qint64{4321}, qint64{5000}, 86},
        {qint64{4999}, qint64{5000}, 99},  // 99.98 is not rounded up
        {qint64{3000}, qint64{4000}, 75},
        {qint64{57}, qint64{100}, 57},
        {qint64{150}, qint64{100}, 150},  // already a percent: taken as it is
        {qint64{1}, qint64{1}, 100},
        {qint64{10}, qint64{0}, std::nullopt},
        {qint64{10}, qint64{-5}, std::nullopt},
        {QVariant(), qint64{5000}, std::nullopt},
        {qint64{10}, QStringLiteral("5000"), std::nullopt},
        {qint64{4321}, 5000.0, 86},
        // No battery holds these: no reading, never a clamped one.
        {qint64{100000}, qint64{100}, std::nullopt},
        {qint64{151}, qint64{100}, std::nullopt},
        {qint64{-5}, qint64{100}, std::nullopt},
        {qint64{-10}, qint64{5000}, std::nullopt},
        {qint64{9000}, qint64{5000}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.toString().toStdString() + " of " + c.maximum.toString().toStdString());
        QVariantMap properties;
        // An invalid current is left out of the map, so that row tests a missing key.
        if (c.current.isValid())
            properties.insert(QStringLiteral("CurrentCapacity"), c.current);
        properties.insert(QStringLiteral("MaxCapacity"), c.maximum);
        EXPECT_EQ(chargerPercent(properties), c.percent);
    }
}

TEST(ReadChargerState, ReadingsOfTheRightKindOnly)
{
    EXPECT_EQ(readChargerState(FixedBattery(std::nullopt)), ChargerState{});

    const QVariantMap full{
        {QStringLiteral("ExternalConnected"), true},
        {QStringLiteral("IsCharging"), false},
        {QStringLiteral("AdapterDetails"), QVariantMap{{QStringLiteral("Watts"), qint64{65}}}},
        {QStringLiteral("CurrentCapacity"), qint64{4321}},
        {QStringLiteral("MaxCapacity"), qint64{5000}},
    };
    // 65 comes from the nested adapter map, 86 from 4321 of 5000 cut down to a whole percent.
    EXPECT_EQ(readChargerState(FixedBattery(full)), (ChargerState{true, false, 65, 86}));

    // Nothing is converted: the integer 1 does not count as true, nor "Yes" as a flag, nor a bare
    // 65 as adapter details. The capacity has the right type but no maximum, so it gives no
    // percent either.
    const QVariantMap wrongKinds{
        {QStringLiteral("ExternalConnected"), qint64{1}},
        {QStringLiteral("IsCharging"), QStringLiteral("Yes")},
        {QStringLiteral("AdapterDetails"), qint64{65}},
        {QStringLiteral("CurrentCapacity"), qint64{50}},
    };
    EXPECT_EQ(readChargerState(FixedBattery(wrongKinds)), ChargerState{});

    // Here the adapter details are a map as expected, only without the key inside.
    const QVariantMap adapterWithoutWatts{{QStringLiteral("AdapterDetails"), QVariantMap{}}};
    EXPECT_FALSE(readChargerState(FixedBattery(adapterWithoutWatts)).watts);
}

// The kernel's own folder, as the test view reads it: a capacity of 100000 shows no level.
TEST(ReadChargerState, AnImpossibleSysfsCapacityIsNoLevel)
{
    for (const auto& [capacity, percent] : {std::pair<QByteArray, std::optional<int>>{"57\n", 57},
                                            {"100000\n", std::nullopt},
                                            {"151\n", std::nullopt}}) {
        SCOPED_TRACE(capacity.toStdString());
        // A new tree for each capacity, so no file of the previous round is read again.
        TempTree tree;
        tree.write(QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n");
        tree.write(QStringLiteral("sys/class/power_supply/BAT0/capacity"), capacity);
        tree.write(QStringLiteral("sys/class/power_supply/BAT0/status"), "Charging\n");
        const ChargerState state = readChargerState(SysfsBatteryService(tree.path()));
        EXPECT_EQ(state.percent, percent);
        // A refused capacity costs only the level; the charging state from the same folder is
        // still read.
        EXPECT_EQ(state.charging, true);
    }
}
