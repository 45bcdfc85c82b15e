/*
 * Tests the views that display wireless and charger readings, and the factory that builds the last
 * five test views. A view gets its probe as a function, runs it on a worker thread once shown and
 * takes the result back through the event loop, so the tests wait for a state before checking
 * texts. Where timing matters, a GatedProbe holds each read until the test releases it. Other
 * cases use fixed answers or a temporary power supply tree that the test rewrites while the view
 * polls.
 */
#include "ProbeFakes.h"
#include "ViewProbes.h"

#include "app/components/ProgressSpinner.h"
#include "app/pages/LinkButton.h"
#include "engine/RodadModel.h"
#include "functional/TestViewFactory.h"
#include "functional/probes/ChargerProbe.h"
#include "functional/touchid/TouchIDTestView.h"
#include "functional/wireless/ChargingTestView.h"
#include "functional/wireless/PortsTestView.h"
#include "functional/wireless/WirelessTestView.h"
#include "platform/BatteryService.h"
#include "support/Eventually.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace rodad;
using namespace rodad::viewtest;

namespace {

// An empty text leaves its field unset, which the views show differently from a found device.
WirelessInfo makeInfo(const QString& wifi, std::optional<bool> wifiPowered, std::optional<bool> bluetooth,
                      const QString& chipset)
{
    WirelessInfo info;
    if (!wifi.isEmpty())
        info.wifiInterface = wifi;
    info.wifiPowered = wifiPowered;
    info.bluetoothState = bluetooth;
    if (!chipset.isEmpty())
        info.bluetoothChipset = chipset;
    return info;
}

WirelessInfo wifiOn(const QString& name)
{
    return makeInfo(name, true, std::nullopt, QString());
}

} // namespace

TEST(WirelessTestView, RowsForWifiAndBluetooth)
{
    struct Case {
        const char* name;
        bool showWifi;
        WirelessInfo info;
        QStringList texts;
    };
    // The label contains a non-breaking hyphen (U+2011); a plain one would not compare equal.
    const QString wifiLabel = QStringLiteral("Scheda Wi\u2011Fi");
    // Each view must ignore the other radio's data: "wifi on" carries the chip "X" and "bluetooth
    // on" carries "wlan0", and neither is among the expected texts.
    const Case cases[] = {
        {"wifi on", true, makeInfo(QStringLiteral("wlan0"), true, false, QStringLiteral("X")),
         {wifiLabel, QStringLiteral("wlan0"), QStringLiteral("Stato"), QStringLiteral("Acceso")}},
        {"wifi off", true, makeInfo(QStringLiteral("wlp2s0"), false, std::nullopt, QString()),
         {wifiLabel, QStringLiteral("wlp2s0"), QStringLiteral("Stato"), QStringLiteral("Spento")}},
        {"no wifi", true, WirelessInfo(),
         {wifiLabel, QStringLiteral("Non trovata"), QStringLiteral("Stato"), QStringLiteral("—")}},
        {"bluetooth on", false, makeInfo(QStringLiteral("wlan0"), true, true, QStringLiteral("BCM_4387")),
         {QStringLiteral("Bluetooth"), QStringLiteral("Acceso"), QStringLiteral("Chip"), QStringLiteral("BCM_4387")}},
        {"bluetooth off", false, makeInfo(QString(), std::nullopt, false, QString()),
         {QStringLiteral("Bluetooth"), QStringLiteral("Spento"), QStringLiteral("Chip"), QStringLiteral("—")}},
        {"no bluetooth", false, WirelessInfo(),
         {QStringLiteral("Bluetooth"), QStringLiteral("Non trovato"), QStringLiteral("Chip"), QStringLiteral("—")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WirelessTestView view(c.showWifi, [info = c.info] { return info; });
        view.resize(600, 200);
        view.show();
        WAIT_UNTIL(view.info().has_value());
        EXPECT_EQ(visibleTexts(view), c.texts);
        EXPECT_FALSE(spinnerShown(view));
    }
}

TEST(WirelessTestView, AggiornaDuringAReadWaitsForItAndReadsOnceMore)
{
    // Answers are handed out by call number. The probe is declared before the view, so the view is
    // destroyed first and the probe's destructor then frees and awaits any read still held.
    GatedProbe<WirelessInfo> probe({wifiOn(QStringLiteral("first")), wifiOn(QStringLiteral("second"))});
    WirelessTestView view(true, probe.function());
    pressFourTimesDuringTheFirstRead(view, *view.refreshButton(), probe);
    // The read that was running when "Aggiorna" was pressed is stale and never shown.
    EXPECT_FALSE(view.info().has_value());
    // Until there is a first valid result not even the row labels are visible, only the spinner.
    EXPECT_EQ(visibleTexts(view), QStringList());
    probe.release(1);
    WAIT_UNTIL_EQ(view.info(), std::optional(wifiOn(QStringLiteral("second"))));
    EXPECT_TRUE(visibleTexts(view).contains(QStringLiteral("second")));
    EXPECT_FALSE(spinnerShown(view));
    // Four presses were merged into one further read: one at the start plus one gives 2.
    EXPECT_EQ(probe.started(), 2);
    EXPECT_EQ(probe.mostAtOnce(), 1);
    EXPECT_FALSE(probe.ranOnMainThread());
}

TEST(WirelessTestView, ReadFinishingAfterTheSheetClosedIsDropped)
{
    GatedProbe<WirelessInfo> probe({wifiOn(QStringLiteral("late"))});
    auto view = std::make_unique<WirelessTestView>(true, probe.function());
    view->show();
    WAIT_UNTIL_EQ(probe.started(), 1);
    // The view is destroyed while its read is still held, so the result arrives with nobody to
    // take it.
    view.reset();
    probe.release(0);
    WAIT_UNTIL_EQ(probe.finished(), 1);
    // The probe counts a read as finished just before its function returns, so some time is still
    // needed for the late result. Nothing is asserted: the test passes if delivering it does no
    // harm.
    QTest::qWait(20);  // the finished signal of the dropped read would arrive here
}

TEST(ChargingTestView, RowsForEachReading)
{
    struct Case {
        const char* name;
        ChargerState state;
        QStringList values;
    };
    const Case cases[] = {
        {"charging", {true, true, 65, 86},
         {QStringLiteral("Collegato"), QStringLiteral("In carica"), QStringLiteral("65 W"), QStringLiteral("86%")}},
        {"on battery", {false, false, std::nullopt, 100},
         {QStringLiteral("Non collegato"), QStringLiteral("Non in carica"), QStringLiteral("—"), QStringLiteral("100%")}},
        {"no battery", {},
         {QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChargingTestView view([state = c.state] { return state; });
        view.show();
        WAIT_UNTIL_EQ(view.state(), c.state);
        const QStringList labels{QStringLiteral("Alimentatore"), QStringLiteral("Ricarica"),
                                 QStringLiteral("Potenza alimentatore"), QStringLiteral("Livello batteria")};
        QStringList expected;
        // Labels and values alternate because visibleTexts goes row by row, left to right:
        // "Alimentatore", "Collegato", "Ricarica" and so on.
        for (int row = 0; row < 4; ++row)
            expected << labels[row] << c.values[row];
        EXPECT_EQ(visibleTexts(view), expected);
    }
}

TEST(ChargingTestView, UnpluggingShowsOnTheNextPollAndPollingStopsWhenHidden)
{
    TempTree tree;
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n");
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/capacity"), "57\n");
    tree.write(QStringLiteral("sys/class/power_supply/AC/type"), "Mains\n");
    tree.write(QStringLiteral("sys/class/power_supply/AC/online"), "1\n");
    // The probe shares ownership of the service, so a read still running on a worker keeps it
    // alive after the view is gone.
    const auto battery = std::make_shared<SysfsBatteryService>(tree.path());
    ChargingTestView view([battery] { return readChargerState(*battery); });
    EXPECT_FALSE(view.isPolling());

    view.show();
    WAIT_UNTIL_EQ(view.state().external, std::optional(true));
    EXPECT_EQ(view.state().percent, 57);
    EXPECT_TRUE(view.isPolling());
    EXPECT_EQ(ChargingTestView::kPollInterval, 1500);

    tree.write(QStringLiteral("sys/class/power_supply/AC/online"), "0\n");
    // No events are processed between the write and this check, so no timer tick can come in
    // between.
    EXPECT_EQ(view.state().external, true);  // not before the next poll
    WAIT_UNTIL_EQ(view.state().external, std::optional(false));
    EXPECT_TRUE(visibleTexts(view).contains(QStringLiteral("Non collegato")));

    // Hiding must stop the timer, or a closed view would go on reading the battery.
    view.hide();
    EXPECT_FALSE(view.isPolling());
}

TEST(ChargingTestView, ReadingsRunOffTheMainThreadOneAtATime)
{
    const ChargerState charging{true, true, 96, 40};
    // A second answer is needed although the test uses only the first: a poll may start once read
    // 0 is released, and the probe looks up an answer for every call. That read stays held, so it
    // cannot replace the state being checked.
    GatedProbe<ChargerState> probe({charging, ChargerState{}});
    ChargingTestView view(probe.function());
    view.show();
    WAIT_UNTIL_EQ(probe.started(), 1);
    // The window goes on while the battery is read; ticks meanwhile add no reading.
    for (int tick = 0; tick < 3; ++tick)
        view.poll();
    // Gives a wrongly queued read the chance to start before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.started(), 1);
    EXPECT_FALSE(probe.ranOnMainThread());

    probe.release(0);
    WAIT_UNTIL_EQ(view.state(), charging);
    EXPECT_TRUE(visibleTexts(view).contains(QStringLiteral("96 W")));
    view.hide();
}

TEST(ChargingTestView, JunkInTheBatteryStatusShowsADash)
{
    TempTree tree;
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n");
    // The length is given because the text contains a NUL: 8 letters plus 3 bytes make 11. Without
    // it the array would end at the NUL and hold a plain "Charging".
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/status"), QByteArray("Charging\0\x01\x02", 11));
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/capacity"), "57\n");
    const auto battery = std::make_shared<SysfsBatteryService>(tree.path());
    ChargingTestView view([battery] { return readChargerState(*battery); });
    view.show();
    // The percentage serves as the sign that a reading has arrived; a dash seen before that would
    // prove nothing about the status.
    WAIT_UNTIL_EQ(view.state().percent, std::optional(57));
    const QStringList texts = visibleTexts(view);
    // Takes the text right after the label. If the label were missing, indexOf would give -1 and
    // this would read the first text instead.
    EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("Ricarica")) + 1), QStringLiteral("—"));
    view.hide();
}

TEST(TestViewFactory, LastFiveTestsGetTheirViews)
{
    // The model is built from an empty snapshot and no signatures, and is declared first so that
    // it outlives the views made from it.
    RodadModel model([] { return SystemSnapshot{}; }, [] { return std::vector<AppSignature>{}; });
    const auto viewFor = [&model](TestID test) { return std::unique_ptr<QWidget>(makeTestView(test, model)); };

    // The owner is kept in a variable because the cast result below is only a borrowed pointer.
    // The one-line checks further down need none, as their temporary lives until the expression
    // ends.
    const auto wifi = viewFor(TestID::wifi);
    const auto* wifiView = qobject_cast<WirelessTestView*>(wifi.get());
    ASSERT_TRUE(wifiView);
    EXPECT_TRUE(wifiView->showsWifi());
    const auto bluetooth = viewFor(TestID::bluetooth);
    const auto* bluetoothView = qobject_cast<WirelessTestView*>(bluetooth.get());
    ASSERT_TRUE(bluetoothView);
    // Wi-Fi and Bluetooth share one view class, so the cast alone cannot tell them apart; this
    // flag does.
    EXPECT_FALSE(bluetoothView->showsWifi());
    EXPECT_TRUE(qobject_cast<PortsTestView*>(viewFor(TestID::ports).get()));
    EXPECT_TRUE(qobject_cast<ChargingTestView*>(viewFor(TestID::charging).get()));
    EXPECT_TRUE(qobject_cast<TouchIDTestView*>(viewFor(TestID::touchID).get()));
}
