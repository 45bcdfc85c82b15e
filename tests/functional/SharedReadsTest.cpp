// Sheets opened and closed while their read runs: one read of a kind at a time, shared by
// every sheet that asks meanwhile, and memory bounded however often it happens.
#include "ViewProbes.h"

#include "engine/CommandRunner.h"
#include "functional/probes/ProbeSources.h"
#include "functional/probes/USBProbe.h"
#include "functional/wireless/PortsTestView.h"
#include "support/Eventually.h"
#include "support/PeakMemory.h"
#include "support/SysfsTree.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace rodad;
using namespace rodad::viewtest;

TEST(SharedReads, ASheetOpenedWhileAClosedOnesReadRunsJoinsIt)
{
    GatedProbe<QStringList> probe({{QStringLiteral("Keyboard")}, {QStringLiteral("later")}});
    const auto read = std::make_shared<SharedRead<QStringList>>(probe.function());
    {
        PortsTestView closed(read);
        closed.show();
        WAIT_UNTIL_EQ(probe.started(), 1);
    }
    PortsTestView reopened(read);
    reopened.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.started(), 1) << "no second read alongside the first";
    probe.release(0);
    WAIT_UNTIL_EQ(reopened.devices(), std::optional(QStringList{QStringLiteral("Keyboard")}));
    EXPECT_EQ(probe.started(), 1);
    EXPECT_FALSE(read->isRunning());

    // Once it has ended, the next sheet reads afresh.
    PortsTestView next(read);
    next.show();
    WAIT_UNTIL_EQ(probe.started(), 2);
    probe.release(1);
    WAIT_UNTIL_EQ(next.devices(), std::optional(QStringList{QStringLiteral("later")}));
}

// A system profiler that never stops writing small device entries: each answer is cut at
// the runner's cap, and the sheet is opened and closed thirty times while it answers.
TEST(SharedReads, ThirtyOpeningsOnAnEndlessAnswerRunOneToolAtATimeInBoundedMemory)
{
    SysfsTree tree;
    tree.usb(QStringLiteral("1-2"), "Machine Keyboard\n");
    const QString endless =
        tree.script("endless", "printf '{\"SPUSBHostDataType\":[{\"_items\":['\nexec yes '{\"_name\":\"x\"},'\n");
    struct Count {
        std::atomic<int> calls{0};
        std::atomic<int> running{0};
        std::atomic<int> mostAtOnce{0};
    };
    auto count = std::make_shared<Count>();
    const CommandRunner run = [endless, count](const QString&, const QStringList& arguments, bool merge,
                                               double timeout) {
        count->calls.fetch_add(1);
        const int atOnce = count->running.fetch_add(1) + 1;
        for (int most = count->mostAtOnce; atOnce > most && !count->mostAtOnce.compare_exchange_weak(most, atOnce);) {
        }
        CommandResult result = runCommand(endless, arguments, merge, timeout);
        count->running.fetch_sub(1);
        return result;
    };
    const auto read = std::make_shared<SharedRead<QStringList>>(
        [sources = ProbeSources::underRoot(run, tree.path())] { return readUSBDevices(sources); });

    QThreadPool::globalInstance()->waitForDone();
    ASSERT_TRUE(resetPeakResident());
    const qint64 before = peakResidentKilobytes();
    ASSERT_GT(before, 0);
    std::optional<QStringList> lastShown;
    for (int opening = 0; opening < 30; ++opening) {
        PortsTestView sheet(read);
        sheet.show();
        // Every few openings, stay until the list is there.
        if (opening % 5 == 4) {
            WAIT_UNTIL(sheet.devices().has_value());
            lastShown = sheet.devices();
        } else {
            QCoreApplication::processEvents();
        }
    }
    WAIT_UNTIL(!read->isRunning());
    QThreadPool::globalInstance()->waitForDone();
    const qint64 growth = peakResidentKilobytes() - before;

    EXPECT_EQ(lastShown, std::optional(QStringList{QStringLiteral("Machine Keyboard")}));
    EXPECT_GE(count->calls.load(), 2);
    EXPECT_EQ(count->mostAtOnce.load(), 1);
    if (kPeakMemoryIsMeaningful) {
        EXPECT_LT(growth, 150 * 1024) << "peak grew by " << growth / 1024 << " MiB";
    }
}
