/*
 * Checks the lock and security rows of a whole snapshot, once with scripted command answers and
 * once on the plain platform layer. Both tests swap the home folder for a temporary tree and then
 * call collectSnapshot(); the first also replaces the command runner, whose log shows the order of
 * the queries. The rows are addressed by index, so their order is part of what is tested.
 */
#include "LockBench.h"

#include "engine/SnapshotCollector.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

const QString kProfiler =
    QStringLiteral("/usr/sbin/system_profiler -json SPHardwareDataType SPSoftwareDataType SPPowerDataType");

// This machine's platform layer, with the home folder moved into a temporary tree.
SystemSources machineWithHome(const TempTree& home)
{
    SystemSources sources = SystemSources::thisMachine();
    sources.homeFolder = home.path();
    // The defaults reader takes its home path when it is built, so it is replaced together with
    // homeFolder; both then point into the same tree.
    sources.defaults = std::make_shared<PlistUserDefaults>(home.path());
    return sources;
}

} // namespace

TEST(SnapshotLocksSecurity, LocksUseTheHardwareItemAndSecurityTheVersionText)
{
    TempTree home;
    FakeTools tools;
    tools.answer(kProfiler, {0, fixture(QStringLiteral("locks/profiler-lock-enabled.json")), {}});
    tools.answer(QStringLiteral("/usr/bin/fdesetup status"), {0, "FileVault is On.\n", {}});
    SystemSources sources = machineWithHome(home);
    sources.run = tools.runner();

    const SystemSnapshot snapshot = collectSnapshot(sources);
    // The count is asserted first because the rows are then read by index.
    ASSERT_EQ(snapshot.locks.size(), 4u);
    EXPECT_EQ(snapshot.locks[0].value, QStringLiteral("Attivo"));
    EXPECT_EQ(snapshot.locks[1].value, QStringLiteral("Attivo"));  // deduced from the lock
    ASSERT_EQ(snapshot.security.size(), 7u);
    EXPECT_EQ(snapshot.security[0].value, QStringLiteral("macOS 14.4.1 (23E224)"));
    EXPECT_EQ(snapshot.security[1].value, QStringLiteral("Attivo"));

    // One profiler query, then the lock probes, then the security tools.
    const QStringList lines = tools.commandLines();
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines.front(), kProfiler);
    EXPECT_LT(lines.indexOf(kEnrollment), lines.indexOf(QStringLiteral("/usr/bin/fdesetup status")));
    EXPECT_EQ(lines.back(), QStringLiteral("/usr/bin/profiles list"));
}

TEST(SnapshotLocksSecurity, ThisMachineReadsNothingAsClear)
{
    TempTree home;
    const SystemSnapshot snapshot = collectSnapshot(machineWithHome(home));

    ASSERT_EQ(snapshot.locks.size(), 4u);
    for (const RodadItem& row : snapshot.locks) {
        EXPECT_EQ(row.value, QStringLiteral("Non rilevato")) << row.title.toStdString();
        EXPECT_EQ(row.status, RodadStatus::unknown) << row.title.toStdString();
    }
    ASSERT_EQ(snapshot.security.size(), 7u);
    EXPECT_EQ(snapshot.security[0].value, snapshot.device.macOS);
    EXPECT_EQ(snapshot.security[0].status, RodadStatus::info);
    // Rows 0 and 5 are left out because they have a value even when no tool answers: the version
    // text and automatic login.
    for (const size_t i : {1u, 2u, 3u, 4u, 6u})
        EXPECT_EQ(snapshot.security[i].status, RodadStatus::unknown) << snapshot.security[i].title.toStdString();
    // Automatic login has a safe default when its setting cannot be read.
    EXPECT_EQ(snapshot.security[5].value, QStringLiteral("Disattivato"));
}
