/*
 * Checks which USB names readUSBDevices returns and where it looks for them. The sources are tried
 * in a fixed order: the host data type, then the legacy one, then the machine's own device tree,
 * each only if those before gave no name. A fake profiler holds a prepared answer per data type
 * and records what was asked, while a SysfsTree plays the machine.
 */
#include "ProbeFakes.h"

#include "functional/probes/ProbeSources.h"
#include "functional/probes/USBProbe.h"
#include "support/QtPrint.h"
#include "support/SysfsTree.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

const QString kHost = QStringLiteral("SPUSBHostDataType");
const QString kLegacy = QStringLiteral("SPUSBDataType");

// Only the host answer is filled in and the tree is empty, so a returned name can come only from
// this JSON. The temporary tree lives until the end of the full expression, so through the whole
// read.
QStringList namesFrom(const QByteArray& hostAnswer)
{
    FakeProfiler profiler;
    profiler.answers.insert(kHost, hostAnswer);
    return readUSBDevices(ProbeSources::underRoot(profiler.runner(), SysfsTree().path()));
}

} // namespace

TEST(ReadUSBDevices, ProfilerDevicesDepthFirstWithoutTheBuses)
{
    struct Case {
        const char* name;
        QByteArray answer;
        QStringList names;
    };
    // A parent comes before its children, and the top entries are buses, whose names are left out.
    // In the last case one text among the children discards the whole list, so "A" is lost too and
    // only "Hub" remains.
    const Case cases[] = {
        {"hub with two devices",
         R"({"SPUSBHostDataType":[{"_name":"USB31Bus","_items":[{"_name":"USB2.0 Hub","_items":[
              {"_name":"Keyboard"},{"_name":"Mouse"}]}]}]})",
         {QStringLiteral("USB2.0 Hub"), QStringLiteral("Keyboard"), QStringLiteral("Mouse")}},
        {"two buses, names trimmed, equal names kept",
         R"({"SPUSBHostDataType":[{"_name":"Bus A","_items":[{"_name":" Disk \n"}]},
              {"_name":"Bus B","_items":[{"_name":"Disk"}]}]})",
         {QStringLiteral("Disk"), QStringLiteral("Disk")}},
        {"blank or missing names skipped, their devices kept",
         R"({"SPUSBHostDataType":[{"_items":[{"_name":"  ","_items":[{"_name":"Camera"}]},{"_name":7}]}]})",
         {QStringLiteral("Camera")}},
        {"children not a list of objects",
         R"({"SPUSBHostDataType":[{"_items":[{"_name":"Hub","_items":[{"_name":"A"},"B"]}]}]})",
         {QStringLiteral("Hub")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namesFrom(c.answer), c.names);
    }
}

TEST(ReadUSBDevices, SecondDataTypeOnlyWhenTheFirstGaveNoName)
{
    const QByteArray legacy = R"({"SPUSBDataType":[{"_name":"USB30Bus","_items":[{"_name":"Card Reader"}]}]})";
    struct Case {
        const char* name;
        QByteArray host;
        QStringList asked;
        QStringList names;
    };
    // The legacy answer is the same each time, so "Card Reader" appears exactly when the host gave
    // no name. A bus alone does not count: "USB31Bus" still leads to the second question.
    const Case cases[] = {
        {"host gives names", R"({"SPUSBHostDataType":[{"_items":[{"_name":"Mouse"}]}]})", {kHost},
         {QStringLiteral("Mouse")}},
        {"host empty", R"({"SPUSBHostDataType":[]})", {kHost, kLegacy}, {QStringLiteral("Card Reader")}},
        {"host buses without devices", R"({"SPUSBHostDataType":[{"_name":"USB31Bus"}]})", {kHost, kLegacy},
         {QStringLiteral("Card Reader")}},
        {"host not JSON", "{", {kHost, kLegacy}, {QStringLiteral("Card Reader")}},
        {"host list of another kind", R"({"SPUSBHostDataType":{"_items":[]}})", {kHost, kLegacy},
         {QStringLiteral("Card Reader")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProfiler profiler;
        profiler.answers.insert(kHost, c.host);
        profiler.answers.insert(kLegacy, legacy);
        EXPECT_EQ(readUSBDevices(ProbeSources::underRoot(profiler.runner(), SysfsTree().path())), c.names);
        EXPECT_EQ(*profiler.asked, c.asked);
        EXPECT_TRUE(profiler.badCalls->isEmpty());
    }
}

TEST(ReadUSBDevices, MachineTreeWhenNeitherDataTypeGivesAName)
{
    SysfsTree tree;
    // The controller entry usb1 is left out like a bus, and 1-2, which has no product name, is
    // skipped.
    tree.usb(QStringLiteral("usb1"), "xHCI Host Controller\n");
    tree.usb(QStringLiteral("1-1"), "USB2.0 Hub\n");
    tree.usb(QStringLiteral("1-1.1"), "Keyboard\n");
    tree.usb(QStringLiteral("1-1.2"), "Mouse\n");
    tree.usb(QStringLiteral("1-2"));
    const FakeProfiler silent;
    EXPECT_EQ(readUSBDevices(ProbeSources::underRoot(silent.runner(), tree.path())),
              (QStringList{QStringLiteral("USB2.0 Hub"), QStringLiteral("Keyboard"), QStringLiteral("Mouse")}));
    // Checked before the next read, which uses the same profiler and would ask again.
    EXPECT_EQ(*silent.asked, (QStringList{kHost, kLegacy}));
    EXPECT_TRUE(readUSBDevices(ProbeSources::underRoot(silent.runner(), SysfsTree().path())).isEmpty());
}
