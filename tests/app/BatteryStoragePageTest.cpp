/*
 * Checks what the battery and storage pages show for given readings. Most tests start from a
 * fixture snapshot, change the readings a case is about, build a model from it and show the real
 * page; gaugeCard and the page helpers then read the visible widgets back. The temperature text
 * and the volume usage are also tested directly through static functions, where rounding and odd
 * inputs are easier to list. Tests that expect decimals run under an Italian locale, because the
 * two pages differ in their decimal sign.
 */
#include "app/brand/SystemColors.h"
#include "app/components/RingGauge.h"
#include "app/components/StatusPill.h"
#include "app/pages/BatteryPage.h"
#include "app/pages/StoragePage.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace rodad;
using namespace rodad::pagetest;

namespace {

const QString kDash = QStringLiteral("\u2014");
const QString kEstimated = QStringLiteral("macOS non ha indicato la capacità massima: il valore è stimato dai dati del "
                                          "controller della batteria e può differire leggermente da Impostazioni di "
                                          "Sistema.");

// What the gauge card of a page shows; none unless there is exactly one gauge and one pill.
struct GaugeCardView {
    double fraction;
    QString label;
    QString caption;
    std::optional<QColor> tint;
    RodadStatus pillStatus;
    QString pillText;
};

// Requiring exactly one of each makes a page with a doubled or missing gauge fail at the caller's
// ASSERT_TRUE, before front() could be called on an empty list.
std::optional<GaugeCardView> gaugeCard(const QWidget* page)
{
    const QList<RingGauge*> gauges = shown<RingGauge>(page);
    const QList<StatusPill*> pills = shown<StatusPill>(page);
    if (gauges.size() != 1 || pills.size() != 1)
        return std::nullopt;
    const RingGauge* gauge = gauges.front();
    return GaugeCardView{gauge->fraction(), gauge->label(), gauge->caption(), gauge->tint(), pills.front()->status(),
                         pills.front()->text()};
}

TEST(BatteryPage, GaugeTintsAndReadings)
{
    // A case names only the readings it is about: an empty lines list skips the detail rows, while
    // gauge, pill, card title and note are checked for each case.
    struct Case {
        const char* name;
        std::function<void(BatteryInfo&)> tweak;
        double fraction;
        QString label;
        // No value means the gauge must carry no tint of its own, which differs from being tinted
        // in a colour for good readings.
        std::optional<SystemColor> tint;
        std::vector<std::pair<const char*, QString>> lines;
        bool estimatedNote;
    };
    // The third case changes nothing, so it shows the fixture's own state: 76 percent with status
    // problem. The cases that do not set these readings rely on that.
    const Case cases[] = {
        {"87 percent, ok",
         [](BatteryInfo& b) {
             b.maxCapacityPercent = 87;
             b.status = RodadStatus::ok;
         },
         0.87, QStringLiteral("87%"), std::nullopt,
         {{"Cicli di carica", QStringLiteral("1043 su 1000 previsti")},
          {"Capacità di progetto", QStringLiteral("6068 mAh")},
          {"Capacità a piena carica", QStringLiteral("4612 mAh")},
          {"Carica attuale", QStringLiteral("64%")},
          {"Alimentatore collegato", QStringLiteral("Sì")},
          {"Temperatura", QStringLiteral("31.5 °C")},
          {"Numero di serie batteria", QStringLiteral("F8Y1353027ZQ1MHAH")}},
         false},
        {"warning turns orange", [](BatteryInfo& b) { b.status = RodadStatus::warning; }, 0.76, QStringLiteral("76%"),
         SystemColor::orange, {}, false},
        {"problem turns red", [](BatteryInfo&) {}, 0.76, QStringLiteral("76%"), SystemColor::red, {}, false},
        {"unknown readings",
         [](BatteryInfo& b) {
             b.status = RodadStatus::unknown;
             b.maxCapacityPercent.reset();
             b.cycleCount.reset();
             b.designCapacity.reset();
             b.fullChargeCapacity.reset();
             b.chargePercent.reset();
             b.externalConnected.reset();
             b.temperature.reset();
             b.serial.reset();
         },
         0, kDash, std::nullopt,
         {{"Cicli di carica", QStringLiteral("Non rilevati")},
          {"Capacità di progetto", kDash},
          {"Capacità a piena carica", kDash},
          {"Carica attuale", kDash},
          {"Alimentatore collegato", kDash},
          {"Temperatura", kDash},
          {"Numero di serie batteria", kDash}},
         false},
        {"estimated capacity, adapter off",
         [](BatteryInfo& b) {
             b.capacityEstimated = true;
             b.externalConnected = false;
         },
         0.76, QStringLiteral("76%"), SystemColor::red, {{"Alimentatore collegato", QStringLiteral("No")}}, true},
    };
    // A comma locale must not change the temperature's decimal point.
    const ItalianLocale italian;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh snapshot for each case, so the readings reset by one tweak do not carry over to
        // the next.
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        c.tweak(snapshot.battery);
        auto model = readyModel(snapshot);
        ASSERT_TRUE(model);
        // Declared after the model, so the page is destroyed first and does not outlive the model
        // it was given.
        ShownPage shownPage(SidebarSection::battery, *model);
        const std::optional<GaugeCardView> card = gaugeCard(shownPage.page);
        ASSERT_TRUE(card);
        EXPECT_DOUBLE_EQ(card->fraction, c.fraction);
        EXPECT_EQ(card->label, c.label);
        EXPECT_EQ(card->caption, QStringLiteral("capacità massima"));
        // Compared as optionals: a gauge with a tint fails a case that expects none, and the
        // reverse.
        EXPECT_EQ(card->tint, c.tint ? std::optional(systemColor(*c.tint)) : std::nullopt);
        // The expected status and text come from the tweaked snapshot, so this checks that the
        // page passes them on, not how they are worked out.
        EXPECT_EQ(card->pillStatus, snapshot.battery.status);
        EXPECT_EQ(card->pillText, snapshot.battery.conditionText());
        // The labels are plain char strings with accented letters, hence the explicit UTF-8
        // conversion before the lookup.
        for (const auto& [label, value] : c.lines)
            EXPECT_EQ(detailValue(shownPage.page, QString::fromUtf8(label)), value) << label;
        EXPECT_EQ(cardTitles(shownPage.page), QStringList{QStringLiteral("Come leggerla")});
        // Checked in both directions: the note must appear for an estimated capacity and stay away
        // otherwise.
        EXPECT_EQ(labelTexts(shownPage.page).contains(kEstimated), c.estimatedNote);
    }
}

// The Mac mini fixture has no battery. Checking that one reading label and the card titles are
// absent as well shows that the notice replaces the page's content instead of standing above it.
TEST(BatteryPage, WithoutBatteryOnlyTheNotice)
{
    auto model = readyModel(fixtures::macMiniSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::battery, *model);
    EXPECT_TRUE(shown<RingGauge>(shownPage.page).isEmpty());
    EXPECT_TRUE(shown<StatusPill>(shownPage.page).isEmpty());
    const QStringList texts = labelTexts(shownPage.page);
    EXPECT_TRUE(texts.contains(QStringLiteral("Questo Mac non ha una batteria.")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Cicli di carica")));
    EXPECT_TRUE(cardTitles(shownPage.page).isEmpty());
}

TEST(BatteryPage, TemperatureHasOneDecimalWithAPoint)
{
    // Rounded to the nearest tenth: 31.46 goes up to 31.5, 31.44 down to 31.4, and -3.26 becomes
    // -3.3. A whole number keeps its zero, as in 40.0.
    const std::pair<double, const char*> cases[] = {{31.46, "31.5 °C"}, {31.44, "31.4 °C"}, {40, "40.0 °C"},
                                                    {-3.26, "-3.3 °C"}};
    const ItalianLocale italian;
    for (const auto& [celsius, text] : cases)
        EXPECT_EQ(BatteryPage::temperatureText(celsius), QString::fromUtf8(text)) << celsius;
}

// The fraction is the used part of the volume, held between 0 and 1; a missing reading, or a
// capacity that is not positive, gives 0 and a dash.
TEST(StoragePage, UsageOfTheVolume)
{
    struct Case {
        std::optional<std::int64_t> volume;
        std::optional<std::int64_t> free;
        double fraction;
        QString label;
    };
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // With 125 of 1000 free, 875 are used: the fraction stays 0.875 and only the label is rounded,
    // to 88%. Likewise 0.995 reads 100%. More free space than capacity gives 0, negative free
    // space gives 1. In the last row capacity minus free space would be twice the largest 64-bit
    // value, so a plain integer subtraction would overflow.
    const Case cases[] = {
        {1'000'000'000'000, 250'000'000'000, 0.75, QStringLiteral("75%")},
        {1000, 125, 0.875, QStringLiteral("88%")},
        {1000, 5, 0.995, QStringLiteral("100%")},
        {1000, 0, 1, QStringLiteral("100%")},
        {1000, 1000, 0, QStringLiteral("0%")},
        {1000, 1500, 0, QStringLiteral("0%")},
        {1000, -500, 1, QStringLiteral("100%")},
        {0, 0, 0, kDash},
        {-5, 0, 0, kDash},
        {std::nullopt, 100, 0, kDash},
        {1000, std::nullopt, 0, kDash},
        {max, -max, 1, QStringLiteral("100%")},
    };
    for (const Case& c : cases) {
        StorageInfo storage;
        storage.volumeCapacity = c.volume;
        storage.freeSpace = c.free;
        const StoragePage::Usage usage = StoragePage::usage(storage);
        // In the failure message -1 stands for a missing reading.
        EXPECT_DOUBLE_EQ(usage.fraction, c.fraction) << c.volume.value_or(-1) << " " << c.free.value_or(-1);
        EXPECT_EQ(usage.label, c.label) << c.volume.value_or(-1) << " " << c.free.value_or(-1);
    }
}

TEST(StoragePage, GaugePillAndReadings)
{
    struct Case {
        const char* name;
        std::function<void(StorageInfo&)> tweak;
        QString label;
        QString pill;
        std::vector<std::pair<const char*, QString>> lines;
    };
    // The tint is expected to be absent in all three cases: a disk in error shows in the pill's
    // text and status while the gauge stays as it is.
    const Case cases[] = {
        {"verified", [](StorageInfo&) {}, QStringLiteral("57%"), QStringLiteral("S.M.A.R.T. verificato"),
         {{"Disco", QStringLiteral("APPLE SSD AP0512R")},
          {"Capacità", QStringLiteral("500,28 GB")},
          {"Spazio libero", QStringLiteral("212,77 GB")},
          {"Tipo", QStringLiteral("SSD, interno, Apple Fabric")}}},
        {"failing disk is not tinted",
         [](StorageInfo& s) {
             s.smartRaw = QStringLiteral("Failing");
             s.status = RodadStatus::problem;
         },
         QStringLiteral("57%"), QStringLiteral("S.M.A.R.T. in errore"), {}},
        {"nothing known",
         [](StorageInfo& s) {
             // The reset comes first, since it would overwrite a status set before it. Without
             // readings the disk row falls back to a general name, whereas the other rows show a
             // dash.
             s = StorageInfo();
             s.status = RodadStatus::warning;
         },
         kDash, QStringLiteral("S.M.A.R.T. non rilevato"),
         {{"Disco", QStringLiteral("Disco interno")}, {"Capacità", kDash}, {"Spazio libero", kDash}, {"Tipo", kDash}}},
    };
    // Sizes are expected with a decimal comma, as in 500,28 GB, unlike the battery temperature,
    // which keeps its point under the same locale.
    const ItalianLocale italian;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        c.tweak(snapshot.storage);
        auto model = readyModel(snapshot);
        ASSERT_TRUE(model);
        ShownPage shownPage(SidebarSection::storage, *model);
        const std::optional<GaugeCardView> card = gaugeCard(shownPage.page);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->label, c.label);
        EXPECT_EQ(card->caption, QStringLiteral("spazio usato"));
        EXPECT_EQ(card->tint, std::nullopt);
        EXPECT_EQ(card->pillText, c.pill);
        EXPECT_EQ(card->pillStatus, snapshot.storage.status);
        for (const auto& [label, value] : c.lines)
            EXPECT_EQ(detailValue(shownPage.page, QString::fromUtf8(label)), value) << label;
        EXPECT_EQ(cardTitles(shownPage.page), QStringList{QStringLiteral("Limiti")});
    }
}

} // namespace
