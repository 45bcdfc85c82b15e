#include "ProbeFakes.h"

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
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>

using namespace rodad;

namespace {

// The texts a person sees in the view, top to bottom, left to right.
QStringList visibleTexts(const QWidget& view)
{
    QList<QLabel*> labels;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&view) && !label->text().isEmpty())
            labels << label;
    }
    std::stable_sort(labels.begin(), labels.end(), [&view](QLabel* a, QLabel* b) {
        const QPoint pa = a->mapTo(&view, QPoint()), pb = b->mapTo(&view, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList texts;
    for (QLabel* label : labels)
        texts << label->text();
    return texts;
}

bool spinnerShown(const QWidget& view)
{
    for (ProgressSpinner* spinner : view.findChildren<ProgressSpinner*>()) {
        if (spinner->isVisibleTo(&view))
            return true;
    }
    return false;
}

// A probe whose calls each wait for their own release, so a test decides the finishing order.
template <typename T>
class GatedProbe {
public:
    explicit GatedProbe(QList<T> answers) : m_state(std::make_shared<State>())
    {
        m_state->answers = std::move(answers);
    }
    ~GatedProbe()
    {
        for (QSemaphore& gate : m_state->gates)
            gate.release(1000);
        QThreadPool::globalInstance()->waitForDone();
    }

    std::function<T()> function() const
    {
        return [state = m_state] {
            const int call = state->started.fetch_add(1);
            state->gates[static_cast<size_t>(call)].acquire();
            state->finished.fetch_add(1);
            return state->answers.at(call);
        };
    }
    void release(int call) { m_state->gates[static_cast<size_t>(call)].release(); }
    int started() const { return m_state->started; }
    int finished() const { return m_state->finished; }

private:
    struct State {
        QList<T> answers;
        std::array<QSemaphore, 4> gates;
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
    };
    std::shared_ptr<State> m_state;
};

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
    const QString wifiLabel = QStringLiteral("Scheda Wi\u2011Fi");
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

TEST(WirelessTestView, SpinnerWhileReadingAndTheLaterReadToFinishWins)
{
    GatedProbe<WirelessInfo> probe({wifiOn(QStringLiteral("first")), wifiOn(QStringLiteral("second"))});
    WirelessTestView view(true, probe.function());
    view.show();
    WAIT_UNTIL_EQ(probe.started(), 1);
    EXPECT_TRUE(spinnerShown(view));
    EXPECT_EQ(visibleTexts(view), QStringList());

    view.refreshButton()->click();
    WAIT_UNTIL_EQ(probe.started(), 2);
    probe.release(1);
    WAIT_UNTIL_EQ(view.info(), std::optional(wifiOn(QStringLiteral("second"))));
    probe.release(0);
    WAIT_UNTIL_EQ(view.info(), std::optional(wifiOn(QStringLiteral("first"))));
    EXPECT_TRUE(visibleTexts(view).contains(QStringLiteral("first")));
}

TEST(WirelessTestView, ReadFinishingAfterTheSheetClosedIsDropped)
{
    GatedProbe<WirelessInfo> probe({wifiOn(QStringLiteral("late"))});
    auto view = std::make_unique<WirelessTestView>(true, probe.function());
    view->show();
    WAIT_UNTIL_EQ(probe.started(), 1);
    view.reset();
    probe.release(0);
    WAIT_UNTIL_EQ(probe.finished(), 1);
    QTest::qWait(20);  // the finished signal of the dropped read would arrive here
}

TEST(PortsTestView, ListEmptyTextAndSpinner)
{
    GatedProbe<QStringList> probe(
        {{QStringLiteral("USB2.0 Hub"), QStringLiteral("Keyboard"), QStringLiteral("Keyboard")}, {}});
    PortsTestView view(probe.function());
    view.resize(600, 300);
    view.show();
    WAIT_UNTIL_EQ(probe.started(), 1);
    EXPECT_TRUE(spinnerShown(view));
    EXPECT_EQ(visibleTexts(view), QStringList{QStringLiteral("Dispositivi collegati")});

    probe.release(0);
    WAIT_UNTIL(view.devices().has_value());
    EXPECT_FALSE(spinnerShown(view));
    EXPECT_EQ(visibleTexts(view), (QStringList{QStringLiteral("Dispositivi collegati"), QStringLiteral("USB2.0 Hub"),
                                               QStringLiteral("Keyboard"), QStringLiteral("Keyboard")}));

    view.refreshButton()->click();
    EXPECT_TRUE(spinnerShown(view));
    probe.release(1);
    WAIT_UNTIL_EQ(view.devices(), std::optional(QStringList()));
    EXPECT_EQ(visibleTexts(view), (QStringList{QStringLiteral("Dispositivi collegati"),
                                               QStringLiteral("Nessun dispositivo collegato alle porte.")}));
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
        const QStringList labels{QStringLiteral("Alimentatore"), QStringLiteral("Ricarica"),
                                 QStringLiteral("Potenza alimentatore"), QStringLiteral("Livello batteria")};
        QStringList expected;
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
    const auto battery = std::make_shared<SysfsBatteryService>(tree.path());
    ChargingTestView view([battery] { return readChargerState(*battery); });
    EXPECT_FALSE(view.isPolling());

    view.show();
    EXPECT_EQ(view.state().external, true);
    EXPECT_EQ(view.state().percent, 57);
    EXPECT_TRUE(view.isPolling());
    EXPECT_EQ(ChargingTestView::kPollInterval, 1500);

    tree.write(QStringLiteral("sys/class/power_supply/AC/online"), "0\n");
    EXPECT_EQ(view.state().external, true);  // not before the next poll
    WAIT_UNTIL_EQ(view.state().external, std::optional(false));
    EXPECT_TRUE(visibleTexts(view).contains(QStringLiteral("Non collegato")));

    view.hide();
    EXPECT_FALSE(view.isPolling());
}

TEST(TestViewFactory, LastFiveTestsGetTheirViews)
{
    RodadModel model([] { return SystemSnapshot{}; }, [] { return std::vector<AppSignature>{}; });
    const auto viewFor = [&model](TestID test) { return std::unique_ptr<QWidget>(makeTestView(test, model)); };

    const auto wifi = viewFor(TestID::wifi);
    const auto* wifiView = qobject_cast<WirelessTestView*>(wifi.get());
    ASSERT_TRUE(wifiView);
    EXPECT_TRUE(wifiView->showsWifi());
    const auto bluetooth = viewFor(TestID::bluetooth);
    const auto* bluetoothView = qobject_cast<WirelessTestView*>(bluetooth.get());
    ASSERT_TRUE(bluetoothView);
    EXPECT_FALSE(bluetoothView->showsWifi());
    EXPECT_TRUE(qobject_cast<PortsTestView*>(viewFor(TestID::ports).get()));
    EXPECT_TRUE(qobject_cast<ChargingTestView*>(viewFor(TestID::charging).get()));
    EXPECT_TRUE(qobject_cast<TouchIDTestView*>(viewFor(TestID::touchID).get()));
}
