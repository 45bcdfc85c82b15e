/*
 * Fake sysfs trees describe network interfaces, Bluetooth controllers and USB devices, and the
 * readers are asked what they find there. Wi-Fi and Bluetooth states are optional, which keeps
 * "off" apart from "cannot be told". Kill switches feed both states, and for Wi-Fi the interface
 * flags count too. The USB tests check the order and choice of names, and damaged entries must
 * drop out without hiding the good ones or stalling the read.
 */
#include "platform/BluetoothControllers.h"
#include "platform/SysfsAttribute.h"
#include "platform/UsbDevices.h"
#include "platform/WifiInterfaces.h"
#include "support/SysfsTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rodad;
using Switch = SysfsTree::Switch;

namespace {

// A new reader is built on each call, so a test can change the tree and ask again.
std::optional<WifiInterfaceState> wifiIn(const SysfsTree& tree)
{
    return SysfsWifiInterfaces(tree.path()).defaultInterface();
}

std::optional<BluetoothControllerState> bluetoothIn(const SysfsTree& tree)
{
    return SysfsBluetoothControllers(tree.path()).firstController();
}

} // namespace

TEST(SysfsWifiInterfaces, PoweredNeedsTheInterfaceUpAndItsRadioUnblocked)
{
    // An empty radio means there is no switch at all, whereas Switch{} is a switch that blocks
    // nothing. An empty powered means the state is unknown.
    struct Case {
        const char* name;
        const char* flags;
        std::optional<Switch> radio;
        std::optional<bool> powered;
    };
    // The flags 0x1003 and 0x1002 differ in the lowest bit, which is the kernel's mark for an
    // interface that is up. Either kind of block is enough to turn the radio off, but unreadable
    // flags give no answer instead of false.
    const Case cases[] = {
        {"up, switch open", "0x1003", Switch{}, true},
        {"up, no switch at all", "0x1003", std::nullopt, true},
        {"down", "0x1002", Switch{}, false},
        {"soft blocked", "0x1003", Switch{true, false}, false},
        {"hard blocked", "0x1003", Switch{false, true}, false},
        {"flags unreadable", "zz", Switch{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SysfsTree tree;
        // The wired interface is there to be passed over: the answer has to be wlan0.
        tree.wired(QStringLiteral("eth0"));
        tree.wifi(QStringLiteral("wlan0"), c.flags, c.radio);
        const std::optional<WifiInterfaceState> wifi = wifiIn(tree);
        ASSERT_TRUE(wifi);
        EXPECT_EQ(wifi->name, QStringLiteral("wlan0"));
        EXPECT_EQ(wifi->powered, c.powered);
    }
}

TEST(SysfsWifiInterfaces, WithoutARadioSwitchTheGlobalWlanSwitchesCount)
{
    SysfsTree tree;
    tree.write(QStringLiteral("sys/class/net/wlp2s0/flags"), "0x1003\n");
    tree.folder(QStringLiteral("sys/class/net/wlp2s0/wireless"));
    // This switch is blocked but belongs to Bluetooth, so Wi-Fi stays on until a blocked one of
    // type wlan is added.
    tree.killSwitch(QStringLiteral("sys/class/rfkill/rfkill0"), "bluetooth", Switch{true, false});
    EXPECT_EQ(wifiIn(tree)->powered, true);
    tree.killSwitch(QStringLiteral("sys/class/rfkill/rfkill1"), "wlan", Switch{true, false});
    EXPECT_EQ(wifiIn(tree)->powered, false);
}

TEST(SysfsWifiInterfaces, MachineWithoutWifiHasNoInterface)
{
    SysfsTree tree;
    tree.wired(QStringLiteral("eth0"));
    tree.wired(QStringLiteral("lo"));
    EXPECT_FALSE(wifiIn(tree));
    EXPECT_FALSE(SysfsWifiInterfaces(tree.path(QStringLiteral("missing"))).defaultInterface());
}

TEST(SysfsBluetoothControllers, StateFromItsSwitchChipsetFromProductElseDriver)
{
    struct Case {
        const char* name;
        std::optional<Switch> radio;
        QByteArray product;
        std::optional<bool> on;
        std::optional<QString> chipset;
    };
    // State and chipset are independent: without a switch the state is unknown, yet the product is
    // still reported. An empty or blank product gives way to the driver's name.
    const Case cases[] = {
        {"on", Switch{}, "  Intel Wireless Bluetooth \n", true, QStringLiteral("Intel Wireless Bluetooth")},
        {"soft blocked", Switch{true, false}, "BCM20702A0\n", false, QStringLiteral("BCM20702A0")},
        {"no switch", std::nullopt, "BCM20702A0\n", std::nullopt, QStringLiteral("BCM20702A0")},
        {"no product: driver", Switch{}, QByteArray(), true, QStringLiteral("btusb")},
        {"blank product: driver", Switch{}, " \n", true, QStringLiteral("btusb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SysfsTree tree;
        tree.bluetooth(QStringLiteral("hci0"), c.radio, c.product);
        // This entry sits beside hci0 and shares its prefix; the answer must still be that of
        // hci0.
        tree.folder(QStringLiteral("sys/class/bluetooth/hci0:11"));
        const std::optional<BluetoothControllerState> controller = bluetoothIn(tree);
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->on, c.on);
        EXPECT_EQ(controller->chipset, c.chipset);
    }
}

TEST(SysfsBluetoothControllers, NoControllerAndLoopingDeviceLink)
{
    SysfsTree tree;
    tree.folder(QStringLiteral("sys/class/bluetooth"));
    EXPECT_FALSE(bluetoothIn(tree));

    // A device link that points at itself: nothing to read, and no hang.
    tree.link(QStringLiteral("sys/class/bluetooth/hci0/device"), QStringLiteral("device"));
    // The switch lies directly under hci0, not behind the looping link, so the state can be read
    // although the chipset cannot.
    tree.killSwitch(QStringLiteral("sys/class/bluetooth/hci0/rfkill0"), "bluetooth", Switch{});
    const std::optional<BluetoothControllerState> controller = bluetoothIn(tree);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->on, true);
    EXPECT_FALSE(controller->chipset);
}

TEST(SysfsUsbDevices, DepthFirstByPortWithHubBeforeItsDevices)
{
    // Entries are created out of order on purpose. Ports compare as numbers, so 1-2 and its
    // devices 1-2.1 and 1-2.2 come before 1-10, which a text sort would put first. Root hubs such
    // as usb1 are left out even with a product, as are names with a colon. Two devices of the same
    // name are both listed.
    SysfsTree tree;
    tree.usb(QStringLiteral("usb1"), "xHCI Host Controller\n");
    tree.usb(QStringLiteral("1-0:1.0"));
    tree.usb(QStringLiteral("1-10"), "Disk\n");
    tree.usb(QStringLiteral("1-2"), " USB2.0 Hub \n");
    tree.usb(QStringLiteral("1-2:1.0"));
    tree.usb(QStringLiteral("1-2.2"), "Mouse\n");
    tree.usb(QStringLiteral("1-2.1"), "Keyboard\n");
    tree.usb(QStringLiteral("1-2.1:1.0"));
    tree.usb(QStringLiteral("1-3"));  // no product: left out
    tree.usb(QStringLiteral("2-1"), "Mouse\n");
    tree.usb(QStringLiteral("usb2"), "xHCI Host Controller\n");
    EXPECT_EQ(SysfsUsbDevices(tree.path()).deviceNames(),
              (QStringList{QStringLiteral("USB2.0 Hub"), QStringLiteral("Keyboard"), QStringLiteral("Mouse"),
                           QStringLiteral("Disk"), QStringLiteral("Mouse")}));
}

TEST(SysfsUsbDevices, BrokenProductFilesAreLeftOutWithoutBlocking)
{
    SysfsTree tree;
    tree.usb(QStringLiteral("1-1"), QByteArray("Web\0cam\n", 8));          // binary
    tree.usb(QStringLiteral("1-2"), QByteArray(5000, 'x'));                 // larger than an attribute
    tree.usb(QStringLiteral("1-3"));
    tree.link(QStringLiteral("sys/bus/usb/devices/1-3/product"), QStringLiteral("product"));  // loop
    tree.usb(QStringLiteral("1-4"));
    // The earlier call for 1-4 gave no product, so the name is free for the FIFO.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path(QStringLiteral("sys/bus/usb/devices/1-4/product"))).constData(),
                       0600),
              0);  // a FIFO that nobody writes would block a plain open
    tree.usb(QStringLiteral("1-5"), "Keyboard\n");
    // The product text is fine here; the entry is dropped because "x" is not a port number.
    tree.usb(QStringLiteral("1-x"), "Junk entry\n");
    EXPECT_EQ(SysfsUsbDevices(tree.path()).deviceNames(), QStringList{QStringLiteral("Keyboard")});
    EXPECT_TRUE(SysfsUsbDevices(tree.path(QStringLiteral("missing"))).deviceNames().isEmpty());
}
