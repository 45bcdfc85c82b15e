/*
 * Pins the rules that turn scanned values into what the report shows: how statuses are ranked and
 * folded, which Italian text a raw battery, disk, time or size value gets, and how foreign text is
 * kept from disturbing the line it stands in. Many tests walk a table of cases; others change one
 * record step by step, so their checks depend on the lines above. The last group lays text out and
 * compares caret positions, because bidi reordering shows in where letters are drawn, not in the
 * string.
 */
#include "engine/Formatting.h"
#include "engine/Records.h"

#include <QFont>
#include <QLocale>
#include <QTextLayout>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace rodad;

namespace {

RodadItem itemWith(RodadStatus status)
{
    RodadItem item;
    item.status = status;
    return item;
}

TEST(StatusFolds, WorstAndMaxFollowTheSeverityOrder)
{
    // An empty list is unknown as a worst status but has no maximum at all. Together these checks
    // fix the order ok, info, unknown, warning, problem, so a value that was not read outranks
    // information yet does not hide a warning.
    EXPECT_EQ(worstStatus({}), RodadStatus::unknown);
    EXPECT_EQ(maxStatus({}), std::nullopt);
    EXPECT_EQ(worstStatus({itemWith(RodadStatus::info), itemWith(RodadStatus::unknown)}), RodadStatus::unknown);
    EXPECT_EQ(worstStatus({itemWith(RodadStatus::ok), itemWith(RodadStatus::info)}), RodadStatus::info);
    EXPECT_EQ(maxStatus({RodadStatus::warning, RodadStatus::ok, RodadStatus::unknown}), RodadStatus::warning);
    EXPECT_EQ(maxStatus({RodadStatus::problem, RodadStatus::warning}), RodadStatus::problem);
    EXPECT_LT(RodadStatus::info, RodadStatus::unknown);
    EXPECT_LT(SignatureKind::identified, SignatureKind::adhoc);
}

TEST(StatusFolds, ConstructionFromRawAcceptsOnlyZeroToFour)
{
    // Runs from one below to one above the range, so both ends are tested; the casts then check
    // that an accepted number keeps its value.
    for (int raw = -1; raw <= 5; ++raw) {
        const bool valid = raw >= 0 && raw <= 4;
        EXPECT_EQ(rodadStatusFromRaw(raw).has_value(), valid) << raw;
        EXPECT_EQ(signatureKindFromRaw(raw).has_value(), valid) << raw;
        if (valid) {
            EXPECT_EQ(static_cast<int>(*rodadStatusFromRaw(raw)), raw);
            EXPECT_EQ(static_cast<int>(*signatureKindFromRaw(raw)), raw);
        }
    }
}

TEST(DeviceSymbol, PicksTheMachineFamily)
{
    // Names are matched without regard to case, and a name that fits no family, such as plain Mac,
    // gets the desktop symbol.
    struct Case {
        const char* machineName;
        bool laptop;
        const char* symbol;
    } cases[] = {
        {"iMac", false, "desktopcomputer"},     {"Mac mini", false, "macmini"},
        {"Mac Studio", false, "macstudio"},     {"Mac Pro", false, "macpro.gen3"},
        {"MacBook Pro", true, "laptopcomputer"}, {"Mac", false, "desktopcomputer"},
        {"IMAC PRO", false, "desktopcomputer"},  // imac is tested before pro
    };
    for (const Case& c : cases) {
        DeviceInfo device;
        device.machineName = QString::fromUtf8(c.machineName);
        device.isLaptop = c.laptop;
        EXPECT_EQ(device.symbolName(), QString::fromUtf8(c.symbol)) << c.machineName;
    }
}

TEST(BatteryTexts, ConditionIsMatchedInOrder)
{
    // Null and empty text both count as not read. "NORMAL but SERVICE" holds two known words and
    // the service wording must win; text with no known word is shown as it came.
    struct Case {
        std::optional<QString> raw;
        QString expected;
    } cases[] = {
        {std::nullopt, "Non rilevata"},
        {QString(), "Non rilevata"},
        {"Service Recommended", "Assistenza consigliata"},
        {"NORMAL but SERVICE", "Assistenza consigliata"},
        {"Poor", "Da sostituire"},
        {"Replace Soon", "Da sostituire"},
        {"Fair", "Discreta"},
        {"Good", "Normale"},
        {"Normal", "Normale"},
        {"Strana Condizione", "Strana Condizione"},
    };
    for (const Case& c : cases) {
        BatteryInfo battery;
        battery.present = true;
        battery.conditionRaw = c.raw;
        EXPECT_EQ(battery.conditionText(), c.expected) << c.raw.value_or("<none>").toStdString();
    }
}

TEST(BatteryTexts, CapacityCyclesAndSummary)
{
    BatteryInfo battery;
    battery.present = true;
    EXPECT_EQ(battery.capacityText(), "Non rilevata");
    EXPECT_EQ(battery.cyclesText(), "Non rilevati");
    EXPECT_EQ(battery.summary(), "Non rilevata");

    battery.cycleCount = 312;
    EXPECT_EQ(battery.summary(), "312 cicli");
    EXPECT_EQ(battery.cyclesText(), "312");
    battery.maxCapacityPercent = 87;
    EXPECT_EQ(battery.summary(), QString::fromUtf8("87% \u00B7 312 cicli"));

    battery.maxCapacityPercent = 83;
    battery.capacityEstimated = true;
    EXPECT_EQ(battery.capacityText(), "83% (stimata)");
    EXPECT_EQ(battery.summary(), QString::fromUtf8("83% \u00B7 312 cicli"));  // never "(stimata)"

    battery.cycleCount = 1050;
    battery.designCycles = 1000;
    EXPECT_EQ(battery.cyclesText(), "1050 su 1000 previsti");

    // The percentage and cycles are still set here: an absent battery overrides them in the
    // summary.
    battery.present = false;
    EXPECT_EQ(battery.summary(), "Nessuna batteria");
}

TEST(StorageTexts, SmartKindAndSummary)
{
    struct SmartCase {
        std::optional<QString> raw;
        QString expected;
    } smartCases[] = {
        {std::nullopt, "Non rilevato"},     {"Verified", "Verificato"},
        {"Failing", "In errore"},           {"NOT SUPPORTED", "Non supportato"},
        {"Something Else", "Something Else"},
    };
    for (const SmartCase& c : smartCases) {
        StorageInfo storage;
        storage.smartRaw = c.raw;
        EXPECT_EQ(storage.smartText(), c.expected);
    }

    StorageInfo storage;
    // A fresh record has no known disk type and shows a dash. That differs from isSolidState =
    // false, which gives Disco meccanico below.
    EXPECT_EQ(storage.mediaName, "Disco interno");
    EXPECT_EQ(storage.kindText(), QString::fromUtf8("\u2014"));
    EXPECT_EQ(storage.summary(), QString::fromUtf8("\u2014 \u00B7 S.M.A.R.T. non rilevato"));
    storage.isSolidState = true;
    EXPECT_EQ(storage.kindText(), "SSD");
    // A bus name that is set but empty adds no part, so no stray comma appears.
    storage.busProtocol = QString();
    EXPECT_EQ(storage.kindText(), "SSD");
    storage.isSolidState = false;
    storage.isInternal = false;
    storage.busProtocol = "USB";
    EXPECT_EQ(storage.kindText(), "Disco meccanico, esterno, USB");

    storage.capacity = 500'107'862'016;
    storage.smartRaw = "Verified";
    EXPECT_EQ(storage.summary(), byteCountText(500'107'862'016) + QString::fromUtf8(" \u00B7 S.M.A.R.T. verificato"));
}

TEST(Snapshot, StartupFoldsCountMissingProgramsOfEveryItem)
{
    SystemSnapshot snapshot;
    EXPECT_EQ(snapshot.startupStatus(), RodadStatus::ok);
    StartupItem apple;
    apple.label = "com.apple.thing";
    apple.isApple = true;
    // The missing program of an Apple item still raises the status to warning, although
    // thirdPartyStartupItems() leaves that item out.
    apple.programMissing = true;
    StartupItem other;
    other.label = "org.example.agent";
    snapshot.startupItems = {apple, other};
    EXPECT_EQ(snapshot.startupStatus(), RodadStatus::warning);
    ASSERT_EQ(snapshot.thirdPartyStartupItems().size(), 1u);
    EXPECT_EQ(snapshot.thirdPartyStartupItems().front().label, "org.example.agent");

    // Items that could not be read are unknown, never clear.
    SystemSnapshot unread;
    unread.startupItemsRead = false;
    EXPECT_EQ(unread.startupStatus(), RodadStatus::unknown);
}

TEST(Identity, EveryRowGetsItsOwnIdentifier)
{
    const RodadItem a;
    const RodadItem b;
    EXPECT_NE(a.id, b.id);
    // Equality takes in the id, so two rows with the same content differ, while a copy keeps the
    // id and is equal.
    EXPECT_FALSE(a == b);
    const RodadItem copy = a;
    EXPECT_TRUE(copy == a);
}

TEST(Uptime, TruncatesAndDropsMinutesFromADay)
{
    // Time is cut, not rounded: 90061 s is one day, one hour and 61 s, and from a day up what is
    // below an hour is dropped. Negative time counts as zero. A null text asks only for a
    // non-empty result, since 1e300 lies outside every 64-bit integer and has no agreed wording.
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0 min"},        {59.9, "0 min"},          {60, "1 min"},
        {3599, "59 min"},    {3600, "1 h 0 min"},      {86399, "23 h 59 min"},
        {86400, "1 g 0 h"},  {90061, "1 g 1 h"},       {-5, "0 min"},
        {1e300, nullptr},
    };
    for (const Case& c : cases) {
        if (c.text)
            EXPECT_EQ(formatUptime(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
        else
            EXPECT_FALSE(formatUptime(c.seconds).isEmpty());  // absurd values still give a text
    }
}

TEST(ReportNumber, HasTheLocalDayAndFourCharactersOfTheAlphabet)
{
    // Half a minute before midnight, so taking the day in UTC instead of local time would show the
    // 8th in zones west of Greenwich.
    const QDateTime moment(QDate(2025, 3, 7), QTime(23, 59, 30));
    const QRegularExpression shape(QStringLiteral("^VXR-20250307-[ABCDEFGHJKLMNPQRSTUVWXYZ23456789]{4}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString number = makeReportNumber(moment);
        ASSERT_EQ(number.size(), 17);
        ASSERT_TRUE(shape.match(number).hasMatch()) << number.toStdString();
        seen.insert(number);
    }
    // 200 draws form 19,900 pairs over 1,048,576 codes, about 0.02 expected repeats, so falling to
    // 190 would mean far fewer codes are in use.
    EXPECT_GT(seen.size(), 190);  // 32^4 codes: repeats among 200 are rare
}

TEST(ItalianDateTime, LongDateWithShortTime)
{
    const QDateTime moment(QDate(2025, 3, 7), QTime(9, 5));
    EXPECT_EQ(italianDateTime(moment), "7 marzo 2025 alle ore 09:05");
}

TEST(ByteCount, UsesDecimalUnits)
{
    // Holds the default locale in force before the test, which the last line puts back. The checks
    // in between are EXPECT, which carries on after a failure, so the restore is still reached; an
    // ASSERT would skip it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Units step by 1000, with no decimals for kB, one for MB and two for GB, trailing zeros
    // dropped: 17,179,869,184 is 17.18 GB. 999,999 would round to 1000 kB and so moves up to 1 MB.
    struct Case {
        std::int64_t bytes;
        const char* text;
    } english[] = {
        {500'000'000'000, "500 GB"}, {1'500'000, "1.5 MB"},   {512'110'190'592, "512.11 GB"},
        {999, "999 bytes"},          {12'345, "12 kB"},       {2'000'000'000'000, "2 TB"},
        {17'179'869'184, "17.18 GB"}, {999'999, "1 MB"},
    };
    for (const Case& c : english)
        EXPECT_EQ(byteCountText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(byteCountText(1'500'000), "1,5 MB");
    EXPECT_EQ(byteCountText(512'110'190'592), "512,11 GB");
    QLocale::setDefault(previous);
}

} // namespace

namespace {

// The pen position at each place of the text followed by `after`, laid out on screen on
// one line, and where `after` starts.
std::pair<std::vector<double>, int> carets(const QString& text, const QString& after)
{
    const QString shown = text + after;
    QTextLayout layout(shown, QFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that these short texts do not wrap, since only this one line is created.
    line.setLineWidth(100000);
    layout.endLayout();
    std::vector<double> xs;
    for (int at = 0; at <= shown.size(); ++at)
        xs.push_back(line.cursorToX(at));
    return {xs, int(text.size())};
}

// Whether the letters of "Grado" come out reversed after the text.
bool reversesWhatFollows(const QString& text)
{
    const auto [xs, after] = carets(text, QStringLiteral(" Grado B"));
    // after + 1 skips the space and stands before G, after + 2 before r. Left to right the
    // position grows; when it shrinks, the word runs backwards.
    return xs[size_t(after) + 1] > xs[size_t(after) + 2];
}

// Whether any letter of the text is drawn right of the number that follows it.
bool numberJoinsTheText(const QString& text)
{
    const auto [xs, after] = carets(text, QStringLiteral(" 42"));
    // The place before the 4. A number caught in a right-to-left run is drawn left of its letters,
    // so a text position beyond it gives that away.
    const double number = xs[size_t(after) + 1];
    return std::any_of(xs.begin(), xs.begin() + after, [number](double x) { return x > number; });
}

TEST(Formatting, IsolatedTextKeepsBidiControlsFromReorderingWhatFollows)
{
    // A right-to-left override in a serial, as a card or a machine could carry it.
    const QString serial = QStringLiteral("C02\u202EXY12");
    // Shows first that the bare serial does disturb the layout; otherwise the next check could
    // pass on a layout that never reorders.
    ASSERT_TRUE(reversesWhatFollows(serial));
    EXPECT_FALSE(reversesWhatFollows(isolatedText(serial)));
    // The override itself goes, so the serial shows (and copies) in its own order; with no
    // right-to-left letter left, nothing needs an isolate around it.
    EXPECT_EQ(isolatedText(serial), QStringLiteral("C02XY12"));
    // A stray PDI would close the isolate early and let the override after it loose.
    const QString escaping = QStringLiteral("C02\u2069\u202EXY12");
    // Wrapping by hand in the isolate characters is not enough here, so isolatedText() has to
    // strip the controls before it wraps.
    ASSERT_TRUE(reversesWhatFollows(QChar(0x2068) + escaping + QChar(0x2069)));
    EXPECT_FALSE(reversesWhatFollows(isolatedText(escaping)));
    EXPECT_EQ(isolatedText(QStringLiteral("\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u200F")), QString());
    EXPECT_EQ(isolatedText(QString()), QString());

    // Right-to-left letters and Arabic digits stay, isolated: the number after them is
    // not drawn before them.
    struct Case {
        const char* name;
        QString text;
        QString isolated;
        bool joinsWithout;  // the number after it joins its run when it is not isolated
    };
    const Case cases[] = {
        {"Hebrew", QStringLiteral("\u05D0\u05D1 1"), QStringLiteral("\u2068\u05D0\u05D1 1\u2069"), true},
        {"Arabic with an override", QStringLiteral("\u202E\u0645\u0631"), QStringLiteral("\u2068\u0645\u0631\u2069"),
         true},
        {"Arabic-Indic digits", QStringLiteral("\u0661\u0662"), QStringLiteral("\u2068\u0661\u0662\u2069"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isolatedText(c.text), c.isolated) << c.name;
        EXPECT_FALSE(numberJoinsTheText(isolatedText(c.text))) << c.name;
        // The same text with its controls stripped but no isolate: Hebrew and Arabic letters pull
        // the number in, while Arabic-Indic digits do not, yet they are isolated all the same.
        EXPECT_EQ(numberJoinsTheText(withoutBidiControls(c.text)), c.joinsWithout) << c.name;
    }
    EXPECT_EQ(withoutBidiControls(QStringLiteral("\u2068\u05D0\u202E1\u2069\u200E")), QStringLiteral("\u05D01"));
}

} // namespace
