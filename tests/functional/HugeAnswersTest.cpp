// Tool answers that are not malformed, only large: a machine reporting thousands of
// devices, a name of a megabyte, a tool that never stops writing.
#include "ProbeFakes.h"

#include "engine/SystemProfiler.h"
#include "functional/probes/ProbeSources.h"
#include "functional/probes/USBProbe.h"
#include "functional/probes/WirelessProbe.h"
#include "support/PeakMemory.h"
#include "support/QtPrint.h"
#include "support/SysfsTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace rodad;

namespace {

const QString kHost = QStringLiteral("SPUSBHostDataType");
const QString kBluetooth = QStringLiteral("SPBluetoothDataType");

QByteArray hostAnswer(int devices, const QByteArray& name = "Device ")
{
    QByteArray items;
    for (int i = 0; i < devices; ++i)
        items += QByteArray(i ? "," : "") + R"({"_name":")" + name + QByteArray::number(i) + R"("})";
    return R"({"SPUSBHostDataType":[{"_name":"USB31Bus","_items":[)" + items + "]}]}";
}

QByteArray chipsetAnswer(const QByteArray& chipset)
{
    return R"({"SPBluetoothDataType":[{"controller_properties":{"controller_state":"attrib_on","controller_chipset":")"
           + chipset + R"("}}]})";
}

// A machine with one USB device and one Bluetooth controller of its own.
struct Machine {
    SysfsTree tree;
    Machine()
    {
        tree.usb(QStringLiteral("1-2"), "Machine Keyboard\n");
        tree.bluetooth(QStringLiteral("hci0"), SysfsTree::Switch{true, false}, "Machine Bluetooth\n");
    }
    ProbeSources sources(CommandRunner run) const { return ProbeSources::underRoot(std::move(run), tree.path()); }
};

} // namespace

TEST(HugeProfilerAnswers, ThousandsOfDevicesAreReadUpToTheBound)
{
    FakeProfiler profiler;
    profiler.answers.insert(kHost, hostAnswer(30000));
    Machine machine;
    const QStringList names = readUSBDevices(machine.sources(profiler.runner()));
    ASSERT_EQ(names.size(), kMaxDeviceNames);
    EXPECT_EQ(names.front(), QStringLiteral("Device 0"));
    EXPECT_EQ(names.back(), QStringLiteral("Device %1").arg(kMaxDeviceNames - 1));
    EXPECT_EQ(*profiler.asked, QStringList{kHost});
}

TEST(HugeProfilerAnswers, LongNamesAreCut)
{
    const QByteArray megabyte(1024 * 1024, 'x');
    // A letter outside the basic plane straddling the cut must not be split in half.
    const QByteArray straddling = QByteArray(kMaxProfilerNameLength - 1, 'y') + "\xF0\x9F\x94\x8C" + "tail";
    struct Case {
        const char* name;
        QByteArray text;
        QString shown;
    };
    const Case cases[] = {
        {"a megabyte", megabyte, QString(kMaxProfilerNameLength, QLatin1Char('x')) + QChar(0x2026)},
        {"a pair of halves at the cut", straddling,
         QString(kMaxProfilerNameLength - 1, QLatin1Char('y')) + QChar(0x2026)},
        {"just fits", QByteArray(kMaxProfilerNameLength, 'z'), QString(kMaxProfilerNameLength, QLatin1Char('z'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProfiler profiler;
        profiler.answers.insert(kHost, R"({"SPUSBHostDataType":[{"_items":[{"_name":")" + c.text + R"("}]}]})");
        profiler.answers.insert(kBluetooth, chipsetAnswer(c.text));
        Machine machine;
        EXPECT_EQ(readUSBDevices(machine.sources(profiler.runner())), QStringList{c.shown});
        EXPECT_EQ(readWirelessInfo(machine.sources(profiler.runner())).bluetoothChipset, c.shown);
    }
}

// A runner that hands over more than the real one ever keeps: the answer is not parsed,
// and the machine's own readings stand in.
TEST(HugeProfilerAnswers, AnAnswerPastTheCapIsNoAnswer)
{
    const QByteArray padding(kMaxCommandOutput, ' ');
    FakeProfiler profiler;
    profiler.answers.insert(kHost, hostAnswer(3) + padding);
    profiler.answers.insert(kBluetooth, chipsetAnswer("Profiler Chip") + padding);
    Machine machine;
    EXPECT_EQ(readUSBDevices(machine.sources(profiler.runner())), QStringList{QStringLiteral("Machine Keyboard")});
    const WirelessInfo info = readWirelessInfo(machine.sources(profiler.runner()));
    EXPECT_EQ(info.bluetoothState, false);
    EXPECT_EQ(info.bluetoothChipset, QStringLiteral("Machine Bluetooth"));

    // One byte less is still an answer.
    profiler.answers.insert(kHost, hostAnswer(3) + padding.left(kMaxCommandOutput - hostAnswer(3).size()));
    EXPECT_EQ(readUSBDevices(machine.sources(profiler.runner())).size(), 3);
}

// The real runner on a tool that never stops writing: at most the cap is kept, and both
// probes end with the machine's own readings.
TEST(HugeProfilerAnswers, AnEndlessToolIsCutAtTheCap)
{
    Machine machine;
    const QString endless =
        machine.tree.script("endless", "printf '{\"SPUSBHostDataType\":[{\"_items\":['\nexec yes '{\"_name\":\"x\"},'\n");
    auto kept = std::make_shared<std::atomic<qsizetype>>(0);
    const CommandRunner run = [endless, kept](const QString&, const QStringList& arguments, bool merge, double timeout) {
        const CommandResult result = runCommand(endless, arguments, merge, timeout);
        for (qsizetype seen = *kept; result.bytes.size() > seen && !kept->compare_exchange_weak(seen, result.bytes.size());) {
        }
        return result;
    };
    EXPECT_EQ(readUSBDevices(machine.sources(run)), QStringList{QStringLiteral("Machine Keyboard")});
    EXPECT_EQ(readWirelessInfo(machine.sources(run)).bluetoothChipset, QStringLiteral("Machine Bluetooth"));
    EXPECT_GT(kept->load(), 0);
    EXPECT_LE(kept->load(), kMaxCommandOutput);
    EXPECT_LE(kMaxCommandOutput, 8 * 1024 * 1024) << "a few MiB, not more";
}

namespace {

QByteArray repeated(const QByteArray& piece, qsizetype times)
{
    QByteArray text;
    text.reserve(piece.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

// What an answer would become is counted before anything is built: an answer cut short,
// or with more objects or items than any machine reports, is refused without the hundreds
// of megabytes its tree would take.
TEST(HugeProfilerAnswers, AnAnswerCutShortOrTooLargeIsRefusedBeforeItIsBuilt)
{
    const QByteArray head = R"({"SPUSBHostDataType":[{"_items":[)";
    const QByteArray device = R"({"_name":"x"},)";
    struct Case {
        const char* name;
        QByteArray json;
        bool parsed;
    };
    const QByteArray cut = head + repeated(device, (kMaxCommandOutput - head.size()) / device.size());
    const QByteArray manyObjects = head + repeated(device, kMaxProfilerContainers) + R"({"_name":"y"}]}]})";
    const QByteArray manyItems = R"({"SPUSBHostDataType":[)" + repeated(R"("x",)", kMaxProfilerElements + 1) + R"("y"]})";
    const QByteArray withinBounds = head + repeated(device, kMaxProfilerContainers - 10) + R"({"_name":"y"}]}]})";
    const Case cases[] = {
        {"cut short", cut, false},
        {"more objects than the bound", manyObjects, false},
        {"more items than the bound", manyItems, false},
        {"unbalanced closing", R"({"a":1}})", false},
        {"a brace inside a text", R"({"a":"}{[","b":"\"]"})", true},
        {"just within the bounds", withinBounds, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(resetPeakResident());
        const qint64 before = peakResidentKilobytes();
        const QVariantMap answer = parseProfilerAnswer(c.json);
        const qint64 growth = peakResidentKilobytes() - before;
        EXPECT_EQ(!answer.isEmpty(), c.parsed);
        if (!c.parsed && kPeakMemoryIsMeaningful) {
            EXPECT_LT(growth, 16 * 1024) << "peak grew by " << growth / 1024 << " MiB";
        }
    }
}
