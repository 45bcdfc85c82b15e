/*
 * Checks how a profiler answer and a map of live registry properties are merged into one
 * BatteryInfo, and how its status follows from them. Most tests build the two maps by hand, send
 * them through the read helper, which wraps the registry in a fake service, and compare single
 * fields. Tables of rows run under SCOPED_TRACE, so a failure tells which row broke. The rule
 * behind many rows is that a value of the wrong type or out of range counts as missing, so another
 * source, a default or std::nullopt takes its place. The closing tests follow such values into the
 * display texts and the grade.
 */
#include "engine/BatteryReader.h"
#include "engine/Grading.h"
#include "engine/SystemProfiler.h"
#include "engine/EngineFakes.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <climits>

using namespace rodad;
using rodad::testing::FakeBatteryService;

namespace {

using Props = std::optional<QVariantMap>;

// A profiler answer whose power list holds one battery item with the given health values.
QVariantMap profilerWithHealth(const QVariantMap& health)
{
    // The reader recognises the battery item by this exact _name and expects the health values one
    // map deeper. A change to either key makes the tests that use this helper lose their battery
    // or its values.
    const QVariantMap item{{QStringLiteral("_name"), QStringLiteral("spbattery_information")},
                           {QStringLiteral("sppower_battery_health_info"), health}};
    return {{QStringLiteral("SPPowerDataType"), QVariantList{item}}};
}

// An empty optional leaves its key out altogether, so the reader meets a missing value and not a
// blank one. The parameters are typed, so tests that need a wrong type build the map themselves.
QVariantMap health(const std::optional<QString>& capacity, const std::optional<QString>& condition,
                   const std::optional<int>& cycles)
{
    QVariantMap map;
    if (capacity)
        map.insert(QStringLiteral("sppower_battery_health_maximum_capacity"), *capacity);
    if (condition)
        map.insert(QStringLiteral("sppower_battery_health"), *condition);
    if (cycles)
        map.insert(QStringLiteral("sppower_battery_cycle_count"), *cycles);
    return map;
}

// Passing std::nullopt as the registry leaves the profiler as the only source of values.
BatteryInfo read(const QVariantMap& profiler, const Props& registry)
{
    return readBatteryInfo(profiler, FakeBatteryService(registry));
}

} // namespace

namespace {

// One row of inputs and the status they must give; an empty optional means the key is absent.
struct StatusCase {
    const char* name;
    std::optional<QString> capacity;
    std::optional<QString> condition;
    std::optional<int> cycles;
    std::optional<int> designCycles;  // DesignCycleCount9C in the registry
    RodadStatus expected;
};

} // namespace

TEST(BatteryReader, StatusFollowsCapacityConditionAndCycles)
{
    // A bad condition or a low capacity gives problem and outranks a high cycle count: 65 % with
    // 2000 cycles is a problem, not a warning. Next, 79 % or reaching the design cycles gives a
    // warning, while 80 % and 999 of 1000 cycles are still ok. Capacity or cycles alone are enough
    // for a status, but a condition alone is not: with nothing measured beside it the result stays
    // unknown.
    const std::vector<StatusCase> cases = {
        {"79 % normal, half the cycles", "79%", "Normal", 500, {}, RodadStatus::warning},
        {"80 % normal", "80%", "Normal", 500, {}, RodadStatus::ok},
        {"69 % normal", "69%", "Normal", 500, {}, RodadStatus::problem},
        {"70 % with a bad condition", "70%", "Poor", 10, {}, RodadStatus::problem},
        {"95 % at the design cycles", "95%", "Good", 1000, {}, RodadStatus::warning},
        {"95 % one cycle below design", "95%", "Good", 999, {}, RodadStatus::ok},
        {"100 % but service recommended", "100%", "Service Recommended", 12, {}, RodadStatus::problem},
        {"bad condition, nothing measured", {}, "SERVICE Battery", {}, {}, RodadStatus::unknown},
        {"nothing at all", {}, {}, {}, {}, RodadStatus::unknown},
        {"cycles only, below design", {}, "Normal", 300, {}, RodadStatus::ok},
        {"cycles only, above design", {}, "Normal", 1200, {}, RodadStatus::warning},
        {"cycles only, replace", {}, "Replace Soon", 10, {}, RodadStatus::problem},
        {"capacity only", "85%", {}, {}, {}, RodadStatus::ok},
        {"below 70 % overrides many cycles", "65%", "Normal", 2000, {}, RodadStatus::problem},
        {"own design cycles reached", "90%", "Normal", 500, 500, RodadStatus::warning},
        {"own design cycles not reached", "90%", "Normal", 499, 500, RodadStatus::ok},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        Props registry;
        // Without a design count in the row the registry stays empty and the default of 1000
        // applies, which is the limit the rows with 999 and 1000 cycles rely on.
        if (c.designCycles)
            registry = QVariantMap{{QStringLiteral("DesignCycleCount9C"), *c.designCycles}};
        const BatteryInfo battery = read(profilerWithHealth(health(c.capacity, c.condition, c.cycles)), registry);
        // The profiler item exists in each row, so the battery is present even where its status is
        // unknown.
        EXPECT_TRUE(battery.present);
        EXPECT_EQ(battery.status, c.expected);
    }
}

TEST(BatteryReader, ReadsTheLaptopFixtureWithLiveProperties)
{
    const QVariantMap profiler = parseProfilerAnswer(fixture(QStringLiteral("profiler/laptop.json")));
    const QVariantMap registry{
        {QStringLiteral("BatteryInstalled"), true},
        {QStringLiteral("CycleCount"), 318},  // the live count wins over the profiler's 312
        {QStringLiteral("DesignCapacity"), 4382},
        {QStringLiteral("AppleRawMaxCapacity"), 3811},
        {QStringLiteral("CurrentCapacity"), 57},
        {QStringLiteral("MaxCapacity"), 100},
        {QStringLiteral("Temperature"), 3050},
        {QStringLiteral("IsCharging"), true},
        {QStringLiteral("ExternalConnected"), true},
        {QStringLiteral("Serial"), QStringLiteral("  F8Y2347000ABC\n")},
    };
    const BatteryInfo battery = read(profiler, registry);
    EXPECT_TRUE(battery.present);
    EXPECT_EQ(battery.cycleCount, 318);
    // The registry map above has no design cycle count, so this is the default.
    EXPECT_EQ(battery.designCycles, 1000);
    EXPECT_EQ(battery.maxCapacityPercent, 87);
    // The flag is what tells the two sources apart here: 3811 of 4382 is 86.97 %, so an estimate
    // would round to the same 87 as the reported value.
    EXPECT_FALSE(battery.capacityEstimated);
    EXPECT_EQ(battery.conditionRaw, QStringLiteral("Good"));
    EXPECT_EQ(battery.designCapacity, 4382);
    // Full charge comes from AppleRawMaxCapacity. MaxCapacity holds 100 here and serves only as
    // the scale for the charge percent.
    EXPECT_EQ(battery.fullChargeCapacity, 3811);
    EXPECT_EQ(battery.chargePercent, 57);
    // The raw value counts hundredths of a degree, so 3050 becomes 30.5, which a double holds
    // exactly and EXPECT_EQ can compare.
    EXPECT_EQ(battery.temperature, 30.5);
    EXPECT_EQ(battery.isCharging, true);
    EXPECT_EQ(battery.externalConnected, true);
    // Spaces and the line end around the serial are trimmed off.
    EXPECT_EQ(battery.serial, QStringLiteral("F8Y2347000ABC"));
    EXPECT_EQ(battery.status, RodadStatus::ok);
}

TEST(BatteryReader, ProfilerAloneGivesNoLiveValues)
{
    const BatteryInfo battery =
        read(parseProfilerAnswer(fixture(QStringLiteral("profiler/service-recommended.json"))), std::nullopt);
    EXPECT_TRUE(battery.present);
    EXPECT_EQ(battery.cycleCount, 1043);
    // The profiler reports no percent, and without a registry there is no full charge and design
    // capacity to estimate one from.
    EXPECT_FALSE(battery.maxCapacityPercent.has_value());
    EXPECT_EQ(battery.conditionRaw, QStringLiteral("Service Recommended"));
    EXPECT_EQ(battery.designCycles, 1000);
    EXPECT_FALSE(battery.chargePercent || battery.isCharging || battery.externalConnected || battery.serial
                 || battery.temperature);
    // 1043 cycles against 1000 would give a warning by themselves; the condition raises that to
    // problem. The cycle count also supplies the measurement without which the status would be
    // unknown.
    EXPECT_EQ(battery.status, RodadStatus::problem);
}

namespace {

// One row: what each source says and whether a battery must be found.
struct PresenceCase {
    const char* name;
    QVariantMap profiler;
    Props registry;
    bool present;
};

} // namespace

TEST(BatteryReader, PresenceComesFromTheProfilerItemOrTheInstalledFlag)
{
    const QVariantMap withItem = profilerWithHealth({});
    const QVariantMap desktop = parseProfilerAnswer(fixture(QStringLiteral("profiler/desktop.json")));
    // Takes a QVariant so that a row can pass the flag as text or as a number, not just as a bool.
    auto installed = [](const QVariant& flag) { return QVariantMap{{QStringLiteral("BatteryInstalled"), flag}}; };
    // Either source is enough and a false flag cannot veto the profiler item. The flag has to be a
    // real bool: "Yes" and 1 are ignored, although QVariant would convert both to true. Another
    // property, such as a cycle count, does not prove a battery either.
    const std::vector<PresenceCase> cases = {
        {"desktop: neither source", desktop, std::nullopt, false},
        {"profiler item only", withItem, std::nullopt, true},
        {"registry says installed", desktop, installed(true), true},
        {"registry says not installed", desktop, installed(false), false},
        {"a false flag does not hide the profiler item", withItem, installed(false), true},
        {"installed as text is not a flag", desktop, installed(QStringLiteral("Yes")), false},
        {"installed as number is not a flag", desktop, installed(1), false},
        {"registry without the flag", desktop, QVariantMap{{QStringLiteral("CycleCount"), 5}}, false},
    };
    for (const PresenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BatteryInfo battery = read(c.profiler, c.registry);
        EXPECT_EQ(battery.present, c.present);
        if (!c.present) {
            // No battery is info, not unknown, and leaves the fields empty. That includes
            // designCycles, so the default of 1000 belongs to present batteries only. The last row
            // supplies a cycle count of 5, which must not show through.
            EXPECT_EQ(battery.status, RodadStatus::info);
            EXPECT_FALSE(battery.cycleCount || battery.designCycles || battery.maxCapacityPercent
                         || battery.conditionRaw || battery.designCapacity || battery.fullChargeCapacity
                         || battery.chargePercent || battery.temperature || battery.isCharging
                         || battery.externalConnected || battery.serial);
            EXPECT_FALSE(battery.capacityEstimated);
        }
    }
}

namespace {

// One row: the registry, the percent the profiler reports if there is one, and the expected
// percent with its estimated flag.
struct EstimateCase {
    const char* name;
    QVariantMap registry;
    std::optional<QString> reported;
    std::optional<int> percent;
    bool estimated;
};

} // namespace

TEST(BatteryReader, EstimatesTheCapacityFromFullChargeOverDesign)
{
    // The full charge may come under different keys, so the key is a parameter; the design
    // capacity keeps one name.
    auto caps = [](const char* fullKey, int full, int design) {
        return QVariantMap{{QStringLiteral("BatteryInstalled"), true},
                           {QLatin1String(fullKey), full},
                           {QStringLiteral("DesignCapacity"), design}};
    };
    // Both capacities lie inside BatteryData and none at the top level, so the reader has to look
    // there as well: 4000 of 5000 gives 80.
    QVariantMap inBatteryData{{QStringLiteral("BatteryInstalled"), true},
                              {QStringLiteral("BatteryData"),
                               QVariantMap{{QStringLiteral("FccComp1"), 4000}, {QStringLiteral("DesignCapacity"), 5000}}}};
    // The estimate is full charge over design in percent. 4525 of 5000 is 90.5 and gives 91, 4524
    // is 90.48 and gives 90, and 5200 is 104, capped at 100. A reported percent goes first: 87
    // stands although the registry would give 90, and the flag stays false. A design capacity that
    // is absent or 0 leaves nothing to divide by, so there is no percent and no flag.
    const std::vector<EstimateCase> cases = {
        {"4500 of 5000", caps("AppleRawMaxCapacity", 4500, 5000), {}, 90, true},
        {"over design is capped", caps("AppleRawMaxCapacity", 5200, 5000), {}, 100, true},
        {"halves round away from zero", caps("NominalChargeCapacity", 4525, 5000), {}, 91, true},
        {"below a half rounds down", caps("AppleRawMaxCapacity", 4524, 5000), {}, 90, true},
        {"from the battery data", inBatteryData, {}, 80, true},
        {"a reported value wins", caps("AppleRawMaxCapacity", 4500, 5000), QStringLiteral("87%"), 87, false},
        {"no design capacity", QVariantMap{{QStringLiteral("BatteryInstalled"), true},
                                           {QStringLiteral("AppleRawMaxCapacity"), 4500}},
         {}, std::nullopt, false},
        {"zero design capacity counts as missing", caps("AppleRawMaxCapacity", 4500, 0), {}, std::nullopt, false},
    };
    for (const EstimateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a reported value the profiler map is empty, with no battery item in it.
        // BatteryInstalled in the registry then keeps the battery present.
        const QVariantMap profiler =
            c.reported ? profilerWithHealth(health(c.reported, {}, {})) : QVariantMap{};
        const BatteryInfo battery = read(profiler, c.registry);
        EXPECT_EQ(battery.maxCapacityPercent, c.percent);
        EXPECT_EQ(battery.capacityEstimated, c.estimated);
    }
    // An estimate counts as measured: the battery is no longer unknown.
    EXPECT_EQ(read({}, caps("AppleRawMaxCapacity", 4500, 5000)).status, RodadStatus::ok);
    // 3400 of 5000 is 68 %, so an estimate can also lead to a problem and not just to ok.
    EXPECT_EQ(read({}, caps("AppleRawMaxCapacity", 3400, 5000)).status, RodadStatus::problem);
}

namespace {

// The text is a QVariant so that one row can hold a number in its place.
struct ReportedCapacityCase {
    QVariant text;
    std::optional<int> percent;
};

} // namespace

TEST(BatteryReader, ReportedCapacityIsTheLeadingNumberRoundedNeverClamped)
{
    // The first number in the text counts, even after a word, with a dot or a comma as decimal
    // mark: 87.5 and 87,5 both round to 88. Values above 100 are kept as they are, unlike an
    // estimate, up to 150; 151 is refused. The minus sign belongs to the number, so "-3%" does not
    // read as 3. A number far too long for an integer gives no value instead of a wrapped one.
    const std::vector<ReportedCapacityCase> cases = {
        {QStringLiteral("87%"), 87},
        {QStringLiteral(" 100 % "), 100},
        {QStringLiteral("87.5%"), 88},
        {QStringLiteral("87.4 %"), 87},
        {QStringLiteral("87,5%"), 88},
        {QStringLiteral("Maximum 91 (of 100)"), 91},
        {QStringLiteral("105%"), 105},
        {QStringLiteral("150%"), 150},
        {QStringLiteral("151%"), std::nullopt},
        {QStringLiteral("-3%"), std::nullopt},
        {QStringLiteral("99999999999999999999%"), std::nullopt},
        {QStringLiteral("%"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {87, std::nullopt},  // a number is not the text the profiler gives
    };
    for (const ReportedCapacityCase& c : cases) {
        SCOPED_TRACE(c.text.toString().toStdString());
        // With no registry there is nothing to estimate from, so a text that is refused has to end
        // as no percent at all.
        const BatteryInfo battery = read(
            profilerWithHealth({{QStringLiteral("sppower_battery_health_maximum_capacity"), c.text}}), std::nullopt);
        EXPECT_EQ(battery.maxCapacityPercent, c.percent);
        EXPECT_FALSE(battery.capacityEstimated);
    }
}

namespace {

// An invalid QVariant in a row means that the key is left out of the registry.
struct ChargeCase {
    QVariant current;
    QVariant max;
    std::optional<int> percent;
};

} // namespace

TEST(BatteryReader, ChargePercentFromCurrentAndMaxCapacity)
{
    // The percent is current over max: 3000 of 4000 is 75. Reals are cut to whole numbers, so 57.9
    // of 100.0 is 57 where rounding would give 58. -10 of 5000 is -0.2 %, which rounds to 0, so
    // looking at the rounded result would not be enough to refuse it. 100000 of 100 is dropped,
    // not cut down to a full charge.
    const std::vector<ChargeCase> cases = {
        {57, 100, 57},
        {3000, 4000, 75},
        {5, 8, 63},  // 62.5 rounds away from zero
        {1, 3, 33},
        {120, 100, 120},  // max exactly 100: the current value itself
        {50, 0, std::nullopt},
        {-10, 5000, std::nullopt},  // rounds to 0, but no battery holds less than nothing
        {100000, 100, std::nullopt},
        {50, -4, std::nullopt},
        {QVariant(), 100, std::nullopt},
        {57, QVariant(), std::nullopt},
        {QStringLiteral("57"), 100, std::nullopt},
        {57.9, 100.0, 57},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.current.toString().toStdString() + "/" + c.max.toString().toStdString());
        QVariantMap registry{{QStringLiteral("BatteryInstalled"), true}};
        // Inserting an invalid QVariant would still create the key; skipping it tests a key that
        // is really absent.
        if (c.current.isValid())
            registry.insert(QStringLiteral("CurrentCapacity"), c.current);
        if (c.max.isValid())
            registry.insert(QStringLiteral("MaxCapacity"), c.max);
        EXPECT_EQ(read({}, registry).chargePercent, c.percent);
    }
}

namespace {

// One row: the temperature properties and the degrees they must give.
struct TemperatureCase {
    const char* name;
    QVariantMap registry;
    std::optional<double> celsius;
};

} // namespace

TEST(BatteryReader, TemperatureInHundredthsOfADegree)
{
    // Only a positive number counts. When Temperature is 0 the reader goes on to
    // VirtualTemperature, where 2975 gives 29.75. The text "3050" is not converted, and
    // BatteryData is searched as well.
    const std::vector<TemperatureCase> cases = {
        {"3050", {{QStringLiteral("Temperature"), 3050}}, 30.5},
        {"zero is missing, virtual follows",
         {{QStringLiteral("Temperature"), 0}, {QStringLiteral("VirtualTemperature"), 2975}},
         29.75},
        {"negative is missing", {{QStringLiteral("Temperature"), -120}}, std::nullopt},
        {"text is missing", {{QStringLiteral("Temperature"), QStringLiteral("3050")}}, std::nullopt},
        {"from the battery data",
         {{QStringLiteral("BatteryData"), QVariantMap{{QStringLiteral("Temperature"), 2800}}}},
         28.0},
        {"none", {}, std::nullopt},
    };
    for (const TemperatureCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap registry = c.registry;
        // Added here so that the rows can hold temperatures alone. The profiler map is empty, so
        // without this flag there would be no battery, and the rows that expect a temperature
        // would fail.
        registry.insert(QStringLiteral("BatteryInstalled"), true);
        EXPECT_EQ(read({}, registry).temperature, c.celsius);
    }
}

TEST(BatteryReader, DesignCyclesDefaultToOneThousand)
{
    const QVariantMap base{{QStringLiteral("BatteryInstalled"), true}};
    EXPECT_EQ(read({}, base).designCycles, 1000);
    QVariantMap own = base;
    // With no count at the top level, the one inside BatteryData is taken before the default.
    own.insert(QStringLiteral("BatteryData"), QVariantMap{{QStringLiteral("DesignCycleCount9C"), 1500}});
    EXPECT_EQ(read({}, own).designCycles, 1500);
    own.insert(QStringLiteral("DesignCycleCount9C"), 0);  // not positive: the battery data still answers
    EXPECT_EQ(read({}, own).designCycles, 1500);
}

namespace {

// Each dictionary is optional, so a row can leave out a whole dictionary and not just a key in it.
struct FirstPositiveCase {
    const char* name;
    QStringList keys;
    std::optional<QVariantMap> primary;
    std::optional<QVariantMap> secondary;
    std::optional<int> expected;
};

} // namespace

TEST(BatteryReader, FirstPositiveIntLooksKeyByKeyPrimaryFirst)
{
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    // The search goes through the keys first and through both dictionaries for each key. In the
    // first row primary has B = 5, but A is first in the list, so the 7 from secondary wins. A
    // flag is not read as 1, and 12.7 is cut to 12. INT_MAX + 1, widened to qint64 before the
    // addition, is skipped and not wrapped, so the search moves on to B and finds 6.
    const std::vector<FirstPositiveCase> cases = {
        {"key order before dictionary order", {a, b}, QVariantMap{{b, 5}}, QVariantMap{{a, 7}}, 7},
        {"primary before secondary", {a}, QVariantMap{{a, 3}}, QVariantMap{{a, 9}}, 3},
        {"zero and negative are skipped", {a, b}, QVariantMap{{a, 0}, {b, -2}}, QVariantMap{{b, 4}}, 4},
        {"texts and flags are skipped", {a, b}, QVariantMap{{a, QStringLiteral("12")}, {b, true}}, std::nullopt,
         std::nullopt},
        {"a real is truncated", {a}, QVariantMap{{a, 12.7}}, std::nullopt, 12},
        {"a value past int is skipped", {a, b}, QVariantMap{{a, qint64{INT_MAX} + 1}, {b, 6}}, std::nullopt, 6},
        {"both absent", {a}, std::nullopt, std::nullopt, std::nullopt},
        {"no keys", {}, QVariantMap{{a, 1}}, std::nullopt, std::nullopt},
    };
    for (const FirstPositiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstPositiveInt(c.keys, c.primary, c.secondary), c.expected);
    }
}

TEST(BatteryReader, WrongTypesEverywhereCountAsMissing)
{
    // None of the fields read here takes a list, so this one value serves as the wrong type for
    // all of them.
    const QVariant list = QVariantList{1, 2};
    QVariantMap registry{{QStringLiteral("BatteryInstalled"), true}};
    // BatteryData becomes a list too, so the nested search has to cope with something that is not
    // a dictionary.
    for (const char* key : {"CycleCount", "DesignCycleCount9C", "DesignCapacity", "AppleRawMaxCapacity",
                            "NominalChargeCapacity", "FccComp1", "Temperature", "VirtualTemperature",
                            "IsCharging", "ExternalConnected", "Serial", "CurrentCapacity", "MaxCapacity",
                            "BatteryData"})
        registry.insert(QLatin1String(key), list);
    const QVariantMap profiler = profilerWithHealth({{QStringLiteral("sppower_battery_cycle_count"), list},
                                                     {QStringLiteral("sppower_battery_health_maximum_capacity"), list},
                                                     {QStringLiteral("sppower_battery_health"), list}});
    const BatteryInfo battery = read(profiler, registry);
    EXPECT_TRUE(battery.present);
    EXPECT_FALSE(battery.cycleCount || battery.maxCapacityPercent || battery.conditionRaw || battery.designCapacity
                 || battery.fullChargeCapacity || battery.chargePercent || battery.temperature
                 || battery.isCharging || battery.externalConnected || battery.serial);
    // The design count is the one value here with a default. It does not count as a measurement,
    // so the status below stays unknown.
    EXPECT_EQ(battery.designCycles, 1000);
    EXPECT_EQ(battery.status, RodadStatus::unknown);

    // A blank serial and a blank condition are absent, not empty.
    registry.insert(QStringLiteral("Serial"), QStringLiteral(" \n"));
    const BatteryInfo blank =
        read(profilerWithHealth({{QStringLiteral("sppower_battery_health"), QStringLiteral("  ")}}), registry);
    EXPECT_FALSE(blank.serial.has_value());
    EXPECT_FALSE(blank.conditionRaw.has_value());
}

TEST(BatteryReader, MisshapenPowerSectionsFindNoBatteryItem)
{
    const QVariantMap health{{QStringLiteral("sppower_battery_cycle_count"), 10}};
    const QVariantMap good{{QStringLiteral("_name"), QStringLiteral("spbattery_information")},
                           {QStringLiteral("sppower_battery_health_info"), health}};
    // The registry is absent, so present depends on the profiler section alone. A single text in
    // the list discards the whole section, even with a good item in front of it. The item name is
    // compared exactly, capitals included, and a list holding the right name is not accepted as
    // the name.
    const std::vector<std::pair<const char*, QVariant>> sections = {
        {"not a list", good},
        {"a list holding a text", QVariantList{good, QStringLiteral("x")}},
        {"name with other capitals", QVariantList{QVariantMap{{QStringLiteral("_name"), QStringLiteral("SPBattery_Information")}}}},
        {"name as a list", QVariantList{QVariantMap{{QStringLiteral("_name"), QVariantList{QStringLiteral("spbattery_information")}}}}},
        {"empty list", QVariantList{}},
    };
    for (const auto& [name, section] : sections) {
        SCOPED_TRACE(name);
        const BatteryInfo battery = read({{QStringLiteral("SPPowerDataType"), section}}, std::nullopt);
        EXPECT_FALSE(battery.present);
    }
    // The first battery item counts; a health section that is not a dictionary gives no health values.
    const QVariantMap noHealth{{QStringLiteral("_name"), QStringLiteral("spbattery_information")},
                               {QStringLiteral("sppower_battery_health_info"), QStringLiteral("Good")}};
    // The first item is chosen by its name, whether or not its health section is usable. The
    // reader does not go on to the second one, whose 10 cycles would otherwise appear in
    // cycleCount.
    const BatteryInfo first = read({{QStringLiteral("SPPowerDataType"), QVariantList{noHealth, good}}}, std::nullopt);
    EXPECT_TRUE(first.present);
    EXPECT_FALSE(first.cycleCount.has_value());
    EXPECT_EQ(first.status, RodadStatus::unknown);
}

namespace {

// One row: a bad value, in the profiler's health values or in the live properties, with at most a
// second capacity beside it.
struct ImpossibleCase {
    const char* name;
    QVariantMap health;    // the profiler's health values
    QVariantMap registry;  // live properties besides BatteryInstalled
};

} // namespace

// Values no real battery gives are not detected: never clamped into a healthy reading,
// never a clear status, never a reason of the grade.
TEST(BatteryReader, AbsurdNegativeAndWronglyTypedValuesAreNotDetected)
{
    const QString capacityKey = QStringLiteral("sppower_battery_health_maximum_capacity");
    const QString cyclesKey = QStringLiteral("sppower_battery_cycle_count");
    // No row holds a usable percent or cycle count, so nothing may rescue the status. In the
    // escape sequence row the first digits are 31, so a bare search for a number would report 31
    // %. 4'000'000'000 does not fit an int and would wrap to a negative count. 4500 over a design
    // capacity of 1 is 450000 %: that is dropped altogether, while the 104 % of the estimate test
    // is merely capped at 100.
    const std::vector<ImpossibleCase> cases = {
        {"capacity of eleven nines", {{capacityKey, QStringLiteral("99999999999%")}}, {}},
        {"negative capacity", {{capacityKey, QStringLiteral("-20%")}}, {}},
        {"capacity above 150 %", {{capacityKey, QStringLiteral("151%")}}, {}},
        {"capacity as a number", {{capacityKey, 87}}, {}},
        {"capacity with an escape sequence", {{capacityKey, QStringLiteral("\x1b[31m87%")}}, {}},
        {"negative profiler cycles", {{cyclesKey, -5}}, {}},
        {"profiler cycles beyond any battery", {{cyclesKey, 100001}}, {}},
        {"profiler cycles as text", {{cyclesKey, QStringLiteral("300")}}, {}},
        {"negative live cycles", {}, {{QStringLiteral("CycleCount"), -5}}},
        {"live cycles beyond any battery", {}, {{QStringLiteral("CycleCount"), qint64(4'000'000'000)}}},
        {"live cycles as text", {}, {{QStringLiteral("CycleCount"), QStringLiteral("318")}}},
        {"full charge beyond any battery",
         {},
         {{QStringLiteral("AppleRawMaxCapacity"), 2'000'000}, {QStringLiteral("DesignCapacity"), 5000}}},
        {"negative design capacity",
         {},
         {{QStringLiteral("AppleRawMaxCapacity"), 4500}, {QStringLiteral("DesignCapacity"), -5000}}},
        {"design capacity as text",
         {},
         {{QStringLiteral("AppleRawMaxCapacity"), 4500}, {QStringLiteral("DesignCapacity"), QStringLiteral("5000")}}},
        {"a ratio no battery has", {}, {{QStringLiteral("AppleRawMaxCapacity"), 4500}, {QStringLiteral("DesignCapacity"), 1}}},
    };
    for (const ImpossibleCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap registry = c.registry;
        registry.insert(QStringLiteral("BatteryInstalled"), true);
        const BatteryInfo battery = read(profilerWithHealth(c.health), registry);
        // Checked first, because a battery that was not found would also have no capacity and no
        // cycles and so pass the next two lines for the wrong reason.
        ASSERT_TRUE(battery.present);
        EXPECT_EQ(battery.maxCapacityPercent, std::nullopt);
        EXPECT_EQ(battery.cycleCount, std::nullopt);
        EXPECT_EQ(battery.status, RodadStatus::unknown);
        // The display texts are Italian for "not detected" and are compared to the letter; the
        // ending differs between capacity and cycles.
        EXPECT_EQ(battery.capacityText(), QStringLiteral("Non rilevata"));
        EXPECT_EQ(battery.cyclesText(), QStringLiteral("Non rilevati"));
        EXPECT_EQ(battery.summary(), QStringLiteral("Non rilevata"));

        // Only the battery is filled in and the other inputs keep their defaults, so the grade may
        // well have other reasons. The check therefore looks for the word "Batteria" in the joined
        // reasons and does not expect an empty list.
        SystemSnapshot snapshot;
        snapshot.battery = battery;
        const GradeResult result = grade(snapshot, CosmeticAssessment(), FunctionalTests());
        const QString reasons = result.reasons.join(QLatin1Char('\n'));
        EXPECT_FALSE(reasons.contains(QStringLiteral("Batteria"))) << reasons.toStdString();
    }
}

TEST(BatteryReader, AnImpossibleValueLeavesTheOthersToDecide)
{
    // The capacity is not detected; the cycles alone decide, as for a missing capacity.
    const BatteryInfo battery =
        read(profilerWithHealth(health(QStringLiteral("99999999999%"), QStringLiteral("Normal"), 1200)), std::nullopt);
    EXPECT_EQ(battery.capacityText(), QStringLiteral("Non rilevata"));
    EXPECT_EQ(battery.cycleCount, 1200);
    // 1200 cycles are over the default of 1000, which gives the warning. The refused capacity
    // neither lowers the status nor turns it into unknown.
    EXPECT_EQ(battery.status, RodadStatus::warning);

    // Each value is refused by itself. 1'000'000 hundredths would be 10000 degrees, and 100000 of
    // 100 would be a charge of 100000 %. The design count falls back to its default of 1000 where
    // the others become std::nullopt. The serial holds U+202E, an invisible character that
    // reverses the direction of the text after it; the whole serial is dropped, not just that
    // character.
    const QVariantMap live{{QStringLiteral("BatteryInstalled"), true},
                           {QStringLiteral("CurrentCapacity"), 100000},
                           {QStringLiteral("MaxCapacity"), 100},
                           {QStringLiteral("Temperature"), 1'000'000},
                           {QStringLiteral("DesignCycleCount9C"), 5'000'000},
                           {QStringLiteral("Serial"), QStringLiteral("F8Y\u202E2347")}};
    const BatteryInfo absurd = read({}, live);
    EXPECT_EQ(absurd.chargePercent, std::nullopt);
    EXPECT_EQ(absurd.temperature, std::nullopt);
    EXPECT_EQ(absurd.designCycles, 1000);
    EXPECT_EQ(absurd.serial, std::nullopt);
}
