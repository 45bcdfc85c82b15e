/*
 * Feeds canned diskutil answers and volume figures to readStorageInfo() and checks both the
 * queries it sends and the record it builds. The queries form a chain: "/" names a physical store,
 * the store names its parent disk, and that disk supplies name, size and S.M.A.R.T. text; a break
 * in the chain leads to disk0 or to the store itself. The volume figures come from another source
 * and survive a failed chain. Status joins the two: the S.M.A.R.T. text decides first, and the
 * fill level matters just for a verified disk.
 */
#include "engine/StorageReader.h"
#include "engine/EngineFakes.h"
#include "support/PlistText.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

using namespace rodad;
using rodad::testing::FakeTools;
using rodad::testing::FakeVolumeInfo;

namespace {

// Exit code 0 matters: good output with another code is ignored, as the "non-zero exit" case below
// shows.
CommandResult ok(const QByteArray& bytes)
{
    return {0, bytes};
}

// diskutil answering for "/", its physical store disk0s2 and the whole disk disk0.
FakeTools macTools()
{
    FakeTools tools;
    tools.answers.insert(QStringLiteral("/"), ok(fixture(QStringLiteral("diskutil/root.plist"))));
    tools.answers.insert(QStringLiteral("disk0s2"), ok(fixture(QStringLiteral("diskutil/physical-store.plist"))));
    tools.answers.insert(QStringLiteral("disk0"), ok(fixture(QStringLiteral("diskutil/whole-disk.plist"))));
    return tools;
}

// Gives the last argument of each call, in order, after checking that the first three are the
// fixed diskutil command. A call to another tool therefore fails here instead of passing as a
// target.
QStringList targets(const FakeTools& tools)
{
    QStringList result;
    for (const QStringList& call : tools.calls) {
        EXPECT_EQ(call.mid(0, 3), (QStringList{QStringLiteral("/usr/sbin/diskutil"), QStringLiteral("info"),
                                               QStringLiteral("-plist")}));
        result << call.back();
    }
    return result;
}

// Both figures are known here; a case with unknown free space has to build VolumeCapacities
// itself.
VolumeCapacities volume(std::int64_t total, std::int64_t available)
{
    return {total, available};
}

} // namespace

TEST(StorageReader, FollowsTheStartupVolumeToItsWholeDisk)
{
    FakeTools tools = macTools();
    // About 194 GB of 494 GB are used, near 39 %, so the verified disk is ok. The disk's own size
    // is larger than the volume's, which tells the two capacities apart.
    const StorageInfo storage = readStorageInfo(tools.runner(), FakeVolumeInfo(volume(494384795648, 300000000000)));
    EXPECT_EQ(targets(tools), (QStringList{QStringLiteral("/"), QStringLiteral("disk0s2"), QStringLiteral("disk0")}));
    EXPECT_EQ(storage.mediaName, QStringLiteral("APPLE SSD AP0512Z"));
    EXPECT_EQ(storage.capacity, 500277790720);
    EXPECT_EQ(storage.smartRaw, QStringLiteral("Verified"));
    EXPECT_EQ(storage.isSolidState, true);
    EXPECT_EQ(storage.isInternal, true);
    EXPECT_EQ(storage.busProtocol, QStringLiteral("Apple Fabric"));
    EXPECT_EQ(storage.volumeCapacity, 494384795648);
    EXPECT_EQ(storage.freeSpace, 300000000000);
    EXPECT_EQ(storage.status, RodadStatus::ok);
}

TEST(StorageReader, PhysicalStoreWithoutParentIsQueriedItself)
{
    FakeTools tools = macTools();
    // Replaces the answer set by macTools(). Without a parent the store is asked a second time,
    // now in the role of the whole disk, so the capacity is the partition's.
    tools.answers.insert(QStringLiteral("disk0s2"), ok(fixture(QStringLiteral("diskutil/store-without-parent.plist"))));
    const StorageInfo storage = readStorageInfo(tools.runner(), FakeVolumeInfo());
    EXPECT_EQ(targets(tools),
              (QStringList{QStringLiteral("/"), QStringLiteral("disk0s2"), QStringLiteral("disk0s2")}));
    EXPECT_EQ(storage.mediaName, QStringLiteral("Disco interno"));  // the partition's name is empty
    EXPECT_EQ(storage.capacity, 494384795648);
}

TEST(StorageReader, MissingDiskUtilityFallsBackToDiskZero)
{
    FakeTools tools;  // every run answers (-1, empty)
    // 990 of 1000 are used, yet the status is unknown and not a warning: without a S.M.A.R.T. text
    // the fill level isn't considered.
    const StorageInfo storage = readStorageInfo(tools.runner(), FakeVolumeInfo(volume(1000, 10)));
    EXPECT_EQ(targets(tools), (QStringList{QStringLiteral("/"), QStringLiteral("disk0")}));
    EXPECT_EQ(storage.mediaName, QStringLiteral("Disco interno"));
    EXPECT_FALSE(storage.capacity || storage.smartRaw || storage.isSolidState || storage.isInternal
                 || storage.busProtocol);
    EXPECT_EQ(storage.volumeCapacity, 1000);  // the volume is still known
    EXPECT_EQ(storage.freeSpace, 10);
    EXPECT_EQ(storage.status, RodadStatus::unknown);
}

TEST(StorageReader, SizeStandsInForTotalSize)
{
    FakeTools tools;
    tools.answers.insert(QStringLiteral("disk0"), ok(fixture(QStringLiteral("diskutil/whole-disk-size-only.plist"))));
    // Just 10 % is used, so the problem status has to come from the S.M.A.R.T. text.
    const StorageInfo storage = readStorageInfo(tools.runner(), FakeVolumeInfo(volume(100, 90)));
    EXPECT_EQ(storage.capacity, 1000204886016);
    EXPECT_EQ(storage.mediaName, QStringLiteral("WDC WD10EZEX"));
    EXPECT_EQ(storage.isSolidState, false);
    EXPECT_EQ(storage.isInternal, false);
    EXPECT_EQ(storage.busProtocol, QStringLiteral("USB"));
    EXPECT_EQ(storage.status, RodadStatus::problem);  // "Failing", plenty of free space
}

namespace {

struct RootAnswerCase {
    const char* name;
    CommandResult answer;
    QString secondTarget;  // empty: no second query, the whole disk is disk0
};

} // namespace

TEST(StorageReader, UnusableRootAnswersSkipThePhysicalStore)
{
    // Wraps a value as the store list of a root answer; QVariant lets the cases pass in a wrong
    // type.
    auto stores = [](const QVariant& value) {
        return ok(xmlPlist(QVariantMap{{QStringLiteral("APFSPhysicalStores"), value}}));
    };
    auto store = [](const QVariant& id) { return QVariantMap{{QStringLiteral("APFSPhysicalStore"), id}}; };
    const QByteArray rootPlist = fixture(QStringLiteral("diskutil/root.plist"));
    // The first case is the control: disk4s2 is used, and as it has no answer of its own it is
    // asked twice. The others must end in disk0. One bad entry spoils the whole store list, even
    // behind a good one. The noise is given its length, 11, because its zero byte would otherwise
    // end the text after nine bytes.
    const std::vector<RootAnswerCase> cases = {
        {"valid list", stores(QVariantList{store(QStringLiteral("disk4s2"))}), QStringLiteral("disk4s2")},
        {"non-zero exit", {1, rootPlist}, {}},
        {"empty output", ok({}), {}},
        {"garbage", ok("Could not find disk: /\n"), {}},
        {"binary noise", ok(QByteArray("bplist00\xff\x00\x13", 11)), {}},
        {"cut off", ok(rootPlist.left(rootPlist.size() / 2)), {}},
        {"top level is a list", ok(xmlPlist(QVariantList{store(QStringLiteral("disk4s2"))})), {}},
        {"stores missing", ok(xmlPlist(QVariantMap{})), {}},
        {"stores empty", stores(QVariantList{}), {}},
        {"stores not a list", stores(store(QStringLiteral("disk4s2"))), {}},
        {"a store that is not a dictionary", stores(QVariantList{store(QStringLiteral("disk4s2")), 3}), {}},
        {"identifier empty", stores(QVariantList{store(QString())}), {}},
        {"identifier a number", stores(QVariantList{store(2)}), {}},
    };
    for (const RootAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools;
        tools.answers.insert(QStringLiteral("/"), c.answer);
        // The record is dropped; what counts is the list of queries.
        readStorageInfo(tools.runner(), FakeVolumeInfo());
        const QStringList expected = c.secondTarget.isEmpty()
                                         ? QStringList{QStringLiteral("/"), QStringLiteral("disk0")}
                                         : QStringList{QStringLiteral("/"), c.secondTarget, c.secondTarget};
        EXPECT_EQ(targets(tools), expected);
    }
}

namespace {

struct StatusCase {
    const char* name;
    // Without a value the SMARTStatus key is left out of the answer.
    std::optional<QString> smart;
    std::optional<VolumeCapacities> volume;
    RodadStatus expected;
};

} // namespace

TEST(StorageReader, SmartTextAndTheNinetyPercentRule)
{
    const std::int64_t tb = 1000000000000;
    // With tb = 1000000000000, tb / 20 free is 95 % used and warns; tb / 10 free is exactly 90 %
    // and stays ok, so the limit itself is still allowed, and one byte less free warns. Free space
    // above the total, a total of 0 and unknown figures give no warning. "Failing" is a problem
    // however empty or full the volume is, letter case is ignored, and "Not Supported" stays
    // unknown even at 99 %.
    const std::vector<StatusCase> cases = {
        {"verified, 95 % used", QStringLiteral("Verified"), volume(tb, tb / 20), RodadStatus::warning},
        {"verified, exactly 90 % used", QStringLiteral("Verified"), volume(tb, tb / 10), RodadStatus::ok},
        {"verified, a byte past 90 %", QStringLiteral("Verified"), volume(tb, tb / 10 - 1), RodadStatus::warning},
        {"verified, full", QStringLiteral("Verified"), volume(tb, 0), RodadStatus::warning},
        {"verified, more free than capacity", QStringLiteral("Verified"), volume(tb, 2 * tb), RodadStatus::ok},
        {"verified, zero capacity", QStringLiteral("Verified"), volume(0, 0), RodadStatus::ok},
        {"verified, no volume figures", QStringLiteral("Verified"), std::nullopt, RodadStatus::ok},
        {"verified, free space unknown", QStringLiteral("verified"), VolumeCapacities{tb, std::nullopt},
         RodadStatus::ok},
        {"not supported, 99 % used", QStringLiteral("Not Supported"), volume(tb, tb / 100), RodadStatus::unknown},
        {"failing, empty volume", QStringLiteral("Failing"), volume(tb, tb), RodadStatus::problem},
        {"failing, full volume", QStringLiteral("FAILING"), volume(tb, 0), RodadStatus::problem},
        {"no text", std::nullopt, volume(tb, 0), RodadStatus::unknown},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools;
        QVariantMap disk{{QStringLiteral("MediaName"), QStringLiteral("APPLE SSD")}};
        if (c.smart)
            disk.insert(QStringLiteral("SMARTStatus"), *c.smart);
        // Just disk0 answers, so the reader falls back to it and each case can shape that one
        // answer.
        tools.answers.insert(QStringLiteral("disk0"), ok(xmlPlist(disk)));
        EXPECT_EQ(readStorageInfo(tools.runner(), FakeVolumeInfo(c.volume)).status, c.expected);
    }
}

TEST(StorageReader, WrongTypesAtEveryKeyAreMissing)
{
    const QVariant list = QVariantList{QStringLiteral("x")};
    // TotalSize and Size are both of the wrong type, so neither can stand in for the other.
    QVariantMap disk;
    for (const char* key : {"MediaName", "TotalSize", "Size", "SMARTStatus", "SolidState", "Internal", "BusProtocol"})
        disk.insert(QLatin1String(key), list);
    FakeTools tools;
    tools.answers.insert(QStringLiteral("/"),
                         ok(xmlPlist(QVariantMap{{QStringLiteral("APFSPhysicalStores"),
                                                  QVariantList{QVariantMap{{QStringLiteral("APFSPhysicalStore"),
                                                                            QStringLiteral("disk0s2")}}}}})));
    // ParentWholeDisk of the wrong type: the store itself is queried again for the disk facts.
    disk.insert(QStringLiteral("ParentWholeDisk"), 7);
    tools.answers.insert(QStringLiteral("disk0s2"), ok(xmlPlist(disk)));
    const StorageInfo storage = readStorageInfo(tools.runner(), FakeVolumeInfo());
    // 7 must not be turned into a disk name, and the reader must not switch to disk0 either, since
    // a store was found.
    EXPECT_EQ(targets(tools).back(), QStringLiteral("disk0s2"));
    EXPECT_EQ(storage.mediaName, QStringLiteral("Disco interno"));
    EXPECT_FALSE(storage.capacity || storage.smartRaw || storage.isSolidState || storage.isInternal
                 || storage.busProtocol);

    // Blank texts are absent; a text size is no size.
    FakeTools blanks;
    blanks.answers.insert(QStringLiteral("disk0"),
                          ok(xmlPlist(QVariantMap{{QStringLiteral("MediaName"), QStringLiteral("  ")},
                                                  {QStringLiteral("SMARTStatus"), QStringLiteral("\n")},
                                                  {QStringLiteral("BusProtocol"), QString()},
                                                  {QStringLiteral("TotalSize"), QStringLiteral("500 GB")}})));
    const StorageInfo blank = readStorageInfo(blanks.runner(), FakeVolumeInfo());
    EXPECT_EQ(blank.mediaName, QStringLiteral("Disco interno"));
    EXPECT_FALSE(blank.smartRaw || blank.busProtocol || blank.capacity);
}

namespace {

struct ImpossibleDiskCase {
    const char* name;
    QVariantMap disk;
    std::optional<VolumeCapacities> volume;
};

} // namespace

// A size no disk has and a text with bidi controls are not detected: the record shows
// them as missing and the S.M.A.R.T. status is not taken as verified.
TEST(StorageReader, AbsurdNegativeAndGarbledValuesAreNotDetected)
{
    const QString verified = QStringLiteral("Verified");
    // 9'000'000'000'000'000'000 still fits a signed 64-bit number, whose limit is about 9.22 *
    // 10^18, so it has to be refused for its size and not through overflow. The bidi controls
    // U+202E, U+2067 and U+202C affect how text is laid out but aren't seen themselves, so a
    // status holding one may look like "Verified" without being equal to it.
    const std::vector<ImpossibleDiskCase> cases = {
        {"negative size", {{"TotalSize", qint64(-500277790720)}, {"SMARTStatus", verified}}, {}},
        {"zero size", {{"TotalSize", 0}, {"Size", 0}, {"SMARTStatus", verified}}, {}},
        {"a size beyond any disk", {{"TotalSize", qint64(9'000'000'000'000'000'000)}, {"SMARTStatus", verified}}, {}},
        {"size as text", {{"Size", QStringLiteral("500277790720")}, {"SMARTStatus", verified}}, {}},
        {"status with an override", {{"SMARTStatus", QStringLiteral("\u202EVerified")}}, {}},
        {"status as a flag", {{"SMARTStatus", true}}, {}},
        {"name with an isolate", {{"MediaName", QStringLiteral("APPLE\u2067 SSD")}}, {}},
        {"negative volume", {{"SMARTStatus", QStringLiteral("Verified\u202C")}}, VolumeCapacities{-1, -1}},
    };
    for (const ImpossibleDiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTools tools;
        tools.answers.insert(QStringLiteral("disk0"), ok(xmlPlist(c.disk)));
        const StorageInfo storage = readStorageInfo(tools.runner(), FakeVolumeInfo(c.volume));
        EXPECT_EQ(storage.capacity, std::nullopt);
        EXPECT_EQ(storage.mediaName, QStringLiteral("Disco interno"));
        EXPECT_EQ(storage.volumeCapacity, std::nullopt);
        EXPECT_EQ(storage.freeSpace, std::nullopt);
        // True for the last four cases. A map without SMARTStatus gives an invalid QVariant, which
        // differs from the text, so the name case comes in here too. The first four keep a good
        // S.M.A.R.T. text, and just their sizes are refused.
        if (c.disk.value("SMARTStatus") != verified) {
            EXPECT_EQ(storage.smartRaw, std::nullopt);
            EXPECT_EQ(storage.status, RodadStatus::unknown);
        }
        // The dash marks a missing value, and the capacity is missing in each case.
        EXPECT_TRUE(storage.summary().contains(QString::fromUtf8("\u2014"))) << storage.summary().toStdString();
    }
}
