/*
 * Checks how BluezBluetoothControllers combines what BlueZ says over D-Bus with what the machine's
 * sysfs tree says. Each case gets a private bus with a fake BlueZ on it, a temporary tree and a
 * separate client connection, and the two sources are made to disagree so that the result shows
 * which one was used. When BlueZ answers, its word on power and on whether an adapter exists wins;
 * when it cannot answer, the sysfs reader decides alone. The fake has to be set up before the read
 * starts.
 */
#include "FakeBluez.h"
#include "PrivateBus.h"

#include "platform/BluetoothControllers.h"
#include "support/SysfsTree.h"
#include "support/Eventually.h"

#include <QFuture>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

using namespace rodad;
using namespace std::chrono_literals;

namespace {

// The machine's own tree: hci0, soft-blocked, on a USB adapter named "BCM20702A0".
std::shared_ptr<SysfsBluetoothControllers> machineWithBlockedController(const SysfsTree& tree)
{
    // The tree is only borrowed, so it has to stay alive until the last read through the returned
    // reader.
    tree.bluetooth(QStringLiteral("hci0"), SysfsTree::Switch{true, false}, "BCM20702A0\n");
    return std::make_shared<SysfsBluetoothControllers>(tree.path());
}

// Reads off the main thread, as the probe does, while the main thread serves the fake.
std::optional<BluetoothControllerState> readOffMainThread(const BluetoothControllers& reader)
{
    QFuture<std::optional<BluetoothControllerState>> future =
        QtConcurrent::run([&reader] { return reader.firstController(); });
    // The wait must keep the main thread's events going, since the fake's replies depend on them.
    [&future] { WAIT_UNTIL(future.isFinished()); }();
    // Checked again before result(), which would block this thread until the read ends and so keep
    // the fake from ever answering it.
    if (!future.isFinished())
        throw std::runtime_error("the read never ended");
    return future.result();
}

} // namespace

TEST(BluezBluetoothControllers, AdapterStateAndNameFromBluez)
{
    struct Case {
        const char* name;
        bool machineHasHci0;
        QMap<QString, QVariantMap> adapters;
        std::optional<bool> on;
        std::optional<QString> chipset;
    };
    const QString name = QStringLiteral("Name");
    const QString alias = QStringLiteral("Alias");
    const QString powered = QStringLiteral("Powered");
    // QMap sorts its keys as text, so hci10 reaches the fake before hci2; expecting "secondo"
    // shows that the numbers are compared, 2 before 10, and that the name is trimmed. A blank name
    // falls back to the alias. A "Powered" that is not a boolean leaves the state unknown instead
    // of being read as true.
    const Case cases[] = {
        // The kill switch says off; BlueZ knows better. The chip's name is the machine's own.
        {"powered", true, {{"hci0", {{powered, true}, {name, "vexo-bench"}}}}, true, QStringLiteral("BCM20702A0")},
        {"unpowered", true, {{"hci0", {{powered, false}, {name, "vexo-bench"}}}}, false, QStringLiteral("BCM20702A0")},
        {"lowest number first", false,
         {{"hci10", {{powered, true}, {name, "decimo"}}}, {"hci2", {{powered, false}, {name, " secondo \n"}}}},
         false, QStringLiteral("secondo")},
        {"alias without a name, power not told", false, {{"hci0", {{name, "  "}, {alias, "Mac di prova"}}}},
         std::nullopt, QStringLiteral("Mac di prova")},
        {"power of another type", false, {{"hci0", {{powered, "yes"}}}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        FakeBluez bluez(bus.connect());
        for (auto adapter = c.adapters.cbegin(); adapter != c.adapters.cend(); ++adapter)
            bluez.addAdapter(adapter.key(), adapter.value());
        // Published only after the adapters are in place, so the first answer already holds them
        // all.
        ASSERT_TRUE(bluez.publish());
        SysfsTree tree;
        auto machine = c.machineHasHci0 ? machineWithBlockedController(tree)
                                        : std::make_shared<SysfsBluetoothControllers>(tree.path());
        const QDBusConnection client = bus.connect();
        // The reader takes a function that supplies the connection. Copies of a QDBusConnection
        // refer to the same connection, so returning client by value opens no new one.
        const BluezBluetoothControllers reader([client] { return client; }, machine);
        const std::optional<BluetoothControllerState> controller = readOffMainThread(reader);
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->on, c.on);
        EXPECT_EQ(controller->chipset, c.chipset);
    }
}

TEST(BluezBluetoothControllers, BluezWithoutAdapterMeansNoController)
{
    PrivateBus bus;
    FakeBluez bluez(bus.connect());
    ASSERT_TRUE(bluez.publish());
    SysfsTree tree;
    const QDBusConnection client = bus.connect();
    const BluezBluetoothControllers reader([client] { return client; }, machineWithBlockedController(tree));
    // The tree does hold hci0, so falling back to it would give a controller. An answer with no
    // adapters is still an answer and must not trigger that fallback.
    EXPECT_FALSE(readOffMainThread(reader));
}

TEST(BluezBluetoothControllers, MachineControllerWhenBluezCannotAnswer)
{
    struct Case {
        const char* name;
        bool published;
        bool silent;
        bool wrongShape;
        bool connected;
    };
    // Four ways to get no usable answer, from a service that stays silent to a client without any
    // bus.
    const Case cases[] = {
        {"never answers", true, true, false, true},
        {"answers in another shape", true, false, true, true},
        {"not on the bus", false, false, false, true},
        {"no bus", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateBus bus;
        FakeBluez bluez(bus.connect());
        // Powered here but blocked in the tree, so an "on" of false below can only have come from
        // the tree.
        bluez.addAdapter(QStringLiteral("hci0"), {{QStringLiteral("Powered"), true}});
        bluez.silent = c.silent;
        bluez.wrongShape = c.wrongShape;
        if (c.published) {
            ASSERT_TRUE(bluez.publish());
        }
        SysfsTree tree;
        // A name that was never registered gives a connection object that is not connected, which
        // the assertion below confirms.
        const QDBusConnection client = c.connected ? bus.connect() : QDBusConnection(QStringLiteral("no such bus"));
        ASSERT_EQ(client.isConnected(), c.connected);
        // The short limit of 300 ms is there for the silent service, where the read ends only by
        // running out of time.
        const BluezBluetoothControllers reader([client] { return client; }, machineWithBlockedController(tree), 300ms);
        const std::optional<BluetoothControllerState> controller = readOffMainThread(reader);
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->on, false);
        EXPECT_EQ(controller->chipset, QStringLiteral("BCM20702A0"));
    }
}
