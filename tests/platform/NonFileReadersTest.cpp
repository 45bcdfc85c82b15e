/*
 * The tests build a temporary tree holding FIFOs, links to an endless device, folders and regular
 * files, then point the readers at it. Reads that could hang on a FIFO run through
 * returnsWithoutBlocking, which gets a FIFO's path and the read as a callable. The expected
 * outcome is an empty optional for a path that is not a regular file, and the content for one that
 * is. The last test covers QSettings, which opens its files itself, so the tree has to be cleaned
 * before it runs.
 */
#include "platform/BatteryService.h"
#include "platform/DeviceRegistry.h"
#include "platform/FileText.h"
#include "platform/SettingsFiles.h"
#include "platform/UserDefaults.h"
#include "support/NonFiles.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

TEST(OutsideFile, OnlyRegularFilesAreReadAndNothingBlocks)
{
    TempTree tree;
    const QString fifo = makeFifo(tree, QStringLiteral("pipe"));
    const QString device = linkToEndlessDevice(tree, QStringLiteral("zero"));
    tree.folder(QStringLiteral("folder"));
    const QString regular = tree.write(QStringLiteral("regular"), "ok\n");
    QFile::link(regular, tree.path(QStringLiteral("link")));

    // The guard gets the FIFO's path whichever name is read, so the same lambda serves the folder,
    // the missing file and the regular ones.
    const auto read = [&](const QString& name) {
        return returnsWithoutBlocking(fifo, [&] { return readSmallFile(tree.path(name)); });
    };
    EXPECT_EQ(read(QStringLiteral("pipe")), std::nullopt);
    EXPECT_EQ(read(QStringLiteral("zero")), std::nullopt);
    EXPECT_EQ(read(QStringLiteral("folder")), std::nullopt);
    EXPECT_EQ(read(QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(read(QStringLiteral("regular")), QByteArray("ok\n"));
    // The target decides, not the link: a link to a regular file reads like the file, while the
    // link to the device gives nothing.
    EXPECT_EQ(read(QStringLiteral("link")), QByteArray("ok\n"));
    EXPECT_EQ(readTrimmedText(regular), QStringLiteral("ok"));
    EXPECT_EQ(openOutsideFile(device), nullptr);
    EXPECT_EQ(openOutsideFile(fifo), nullptr);

    // The cap counts bytes actually read, not the size the file claims.
    EXPECT_EQ(readSmallFile(regular, 3), QByteArray("ok\n"));
    // The content "ok\n" is 3 bytes. A cap of 3 still admits it, and a cap of 2 gives no value
    // rather than a shortened "ok".
    EXPECT_EQ(readSmallFile(regular, 2), std::nullopt);
}

TEST(OutsideFile, ReadersOfTheInspectedMachineReturnWithoutAValue)
{
    TempTree tree;
    makeFifo(tree, QStringLiteral("Library/Preferences/MobileMeAccounts.plist"));
    linkToEndlessDevice(tree, QStringLiteral("Library/Preferences/com.apple.SystemProfiler.plist"));
    const PlistUserDefaults defaults(tree.path());
    const QString preferences = tree.path(QStringLiteral("Library/Preferences/MobileMeAccounts.plist"));
    EXPECT_EQ(returnsWithoutBlocking(preferences, [&] { return defaults.suite(QStringLiteral("MobileMeAccounts")); }),
              std::nullopt);
    EXPECT_EQ(defaults.suite(QStringLiteral("com.apple.SystemProfiler")), std::nullopt);

    // A battery whose figures are FIFOs still reports what the regular files say.
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n");
    tree.write(QStringLiteral("sys/class/power_supply/BAT0/cycle_count"), "12\n");
    const QString capacity = makeFifo(tree, QStringLiteral("sys/class/power_supply/BAT0/capacity"));
    makeFifo(tree, QStringLiteral("sys/class/power_supply/BAT0/status"));
    const SysfsBatteryService battery(tree.path());
    const std::optional<QVariantMap> properties = returnsWithoutBlocking(capacity, [&] { return battery.properties(); });
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->value(QStringLiteral("CycleCount")), QVariant(qint64{12}));
    // An unreadable figure is left out of the map, so a caller can tell it from a real capacity of
    // 0.
    EXPECT_FALSE(properties->contains(QStringLiteral("CurrentCapacity")));

    const QString serial = makeFifo(tree, QStringLiteral("sys/class/dmi/id/product_serial"));
    const DmiDeviceRegistry registry(tree.path());
    EXPECT_EQ(returnsWithoutBlocking(serial, [&] { return registry.platformSerialNumber(); }), std::nullopt);
}

TEST(OutsideFile, SettingsThatAreNotFilesAreSetAsideBeforeQtOpensThem)
{
    TempTree tree;
    const QString settingsFile = makeFifo(tree, QStringLiteral("Bottega/Rodad.conf"));
    const QString organizationFile = tree.write(QStringLiteral("Bottega.conf"), "[General]\nshop.name=Mela\n");
    // This has to come before QSettings is constructed, because opening a FIFO for reading waits
    // until a writer appears.
    setAsideSettingsThatAreNotFiles(tree.path(), QStringLiteral("Bottega"), QStringLiteral("Rodad"));

    const QVariant name = returnsWithoutBlocking(settingsFile, [&] {
        // The path is set for the whole process and outlives this test. Under it QSettings looks
        // in Bottega/Rodad.conf first and falls back to Bottega.conf for keys it does not find.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tree.path());
        return QSettings(QStringLiteral("Bottega"), QStringLiteral("Rodad")).value(QStringLiteral("shop.name"));
    });
    EXPECT_EQ(name, QVariant(QStringLiteral("Mela"))) << "the organisation's regular file is still read";
    // The FIFO is expected under a new name with the suffix added, not deleted.
    EXPECT_TRUE(QFileInfo(settingsFile + QStringLiteral(".not-a-file")).exists());
    EXPECT_FALSE(QFileInfo::exists(settingsFile));
    EXPECT_TRUE(QFileInfo(organizationFile).isFile());
}

} // namespace
