/*
 * Runs real shell scripts from a temporary folder through runCommand and checks the status, the
 * bytes kept and how long the call may take. Timeouts, stubborn children, open pipes and endless
 * output are provoked on purpose, with wide time limits so that a slow machine does not fail them.
 * runPlistCommand is tested on top, mostly with a canned runner passed in place of runCommand. The
 * stop test runs in a separate process because stopRunningCommands affects later calls too.
 */
#include "engine/CommandRunner.h"
#include "support/TempTree.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace rodad;

namespace {

TEST(RunCommand, MissingOrNotExecutableStartsNothing)
{
    TempTree tree;
    const QString plain = tree.write("plain.sh", "#!/bin/sh\necho hi\n");
    const QString folder = tree.folder("dir");
    // Four ways of having nothing to run: a missing path, a file written without being made a
    // script, a folder, and an empty path. Each must equal a default CommandResult, so callers
    // need no separate error channel.
    for (const QString& path : {tree.path("missing"), plain, folder, QString()})
        EXPECT_EQ(runCommand(path, {}, true, 5), CommandResult{}) << path.toStdString();
}

TEST(RunCommand, StandardErrorIsMergedOrDiscarded)
{
    TempTree tree;
    const QString tool = tree.script("tool", "echo out\necho err >&2\nexit 3\n");
    // Both streams come back in the order the script wrote them, out before err. The exit status 3
    // is reported either way, so merging affects only the bytes.
    const CommandResult merged = runCommand(tool, {}, true, 5);
    EXPECT_EQ(merged.status, 3);
    EXPECT_EQ(merged.output(), "out\nerr\n");
    const CommandResult discarded = runCommand(tool, {}, false, 5);
    EXPECT_EQ(discarded.status, 3);
    EXPECT_EQ(discarded.output(), "out\n");

    const QString errOnly = tree.script("erronly", "echo err >&2\n");
    EXPECT_EQ(runCommand(errOnly, {}, false, 5).output(), "");
}

TEST(RunCommand, ArgumentsArePassedAsTheyAreWithoutAShell)
{
    TempTree tree;
    const QString tool = tree.script("args", "for a in \"$@\"; do printf '[%s]' \"$a\"; done\n");
    // Each argument would change if a shell saw it: split at the space, expanded, matched against
    // files, dropped as empty, or run as a second command. The brackets printed by the script make
    // the empty one visible as [].
    const CommandResult result = runCommand(tool, {"a b", "$HOME", "*", "", "; rm -rf /"}, false, 5);
    EXPECT_EQ(result.output(), "[a b][$HOME][*][][; rm -rf /]");
}

TEST(RunCommand, StandardInputIsTheNullDevice)
{
    TempTree tree;
    // cat copies its input until end of file. With the null device that comes at once, while an
    // inherited terminal would keep it waiting until the timeout.
    const QString tool = tree.script("reader", "cat; echo done\n");
    EXPECT_EQ(runCommand(tool, {}, false, 5).output(), "done\n");
}

TEST(RunCommand, LanguageIsForcedAndTheRestOfTheEnvironmentKept)
{
    TempTree tree;
    ::setenv("LANG", "it_IT.UTF-8", 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    ::setenv("RODAD_PROBE", "kept value", 1);
    // The probe variable shows that the environment is extended and not replaced. Both language
    // variables were set to other values, because LC_ALL overrides LANG and forcing LANG alone
    // would leave the tool's output translated.
    const QString tool = tree.script("env", "echo \"$LANG|$LC_ALL|$RODAD_PROBE\"\n");
    EXPECT_EQ(runCommand(tool, {}, false, 5).output(), "en_US.UTF-8|en_US.UTF-8|kept value\n");
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
    // Same answer with the variables absent, so they are added when missing and not merely
    // overwritten.
    EXPECT_EQ(runCommand(tool, {}, false, 5).output(), "en_US.UTF-8|en_US.UTF-8|kept value\n");
    ::unsetenv("RODAD_PROBE");
}

TEST(RunCommand, TimeoutTerminatesAndKeepsTheOutputSoFar)
{
    TempTree tree;
    // exec turns the shell into sleep, so the process that was started is the one sleeping and can
    // end directly on the signal.
    const QString tool = tree.script("slow", "echo started\nexec sleep 600\n");
    QElapsedTimer timer;
    timer.start();
    // Long enough for the shell to start and write on a busy machine; the tool's own end
    // is far later still.
    const CommandResult result = runCommand(tool, {}, false, 5);
    EXPECT_LT(timer.elapsed(), 60'000);
    // When a signal ends the tool, the status holds the signal number instead of an exit code.
    EXPECT_EQ(result.status, SIGTERM);
    EXPECT_EQ(result.output(), "started\n");
}

TEST(RunCommand, AChildIgnoringTheTerminationRequestIsKilled)
{
    TempTree tree;
    // The empty trap makes the shell ignore SIGTERM, and the endless loop keeps it alive. Only
    // SIGKILL, which cannot be ignored, ends it, and the line printed earlier must still be
    // returned.
    const QString tool = tree.script("stubborn", "trap '' TERM\necho stubborn\nwhile :; do sleep 1; done\n");
    const CommandResult result = runCommand(tool, {}, false, 5);
    EXPECT_EQ(result.status, SIGKILL);
    EXPECT_EQ(result.output(), "stubborn\n");
}

TEST(RunCommand, AGrandchildHoldingThePipeCannotFreezeTheCall)
{
    TempTree tree;
    // The tool exits at once, but leaves a helper that keeps standard output open.
    const QString tool = tree.script("leaver", "echo parent\n(trap '' TERM; sleep 600) &\nexit 0\n");
    // The helper inherits standard output and ignores SIGTERM, so end of file would not arrive for
    // 600 seconds. The call has to return without waiting for it, with the parent's own status 0.
    QElapsedTimer timer;
    timer.start();
    const CommandResult result = runCommand(tool, {}, false, 5);
    EXPECT_LT(timer.elapsed(), 60'000);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output(), "parent\n");
}

TEST(RunCommand, AMegabyteOfOutputDoesNotBlock)
{
    TempTree tree;
    // One megabyte is more than a pipe normally holds, so the writer blocks unless the output is
    // read while the tool runs. Waiting for the exit first would end in the timeout.
    const QString tool = tree.script("big", "head -c 1048576 /dev/zero | tr '\\0' 'x'\n");
    const CommandResult result = runCommand(tool, {}, false, 20);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.bytes.size(), 1048576);
    EXPECT_EQ(result.bytes.count('x'), 1048576);
}

TEST(RunCommand, ARunawayToolIsStoppedAtTheOutputCapKeepingWhatWasRead)
{
    TempTree tree;
    const QString tool = tree.script("runaway", "echo first\nexec yes\n");
    QElapsedTimer timer;
    timer.start();
    const CommandResult result = runCommand(tool, {}, false, 600);
    EXPECT_LT(timer.elapsed(), 60'000) << "stopped at the cap, not at the timeout";
    EXPECT_EQ(result.status, SIGTERM);
    // The result is cut to exactly the cap. The first line takes 6 bytes and each further one 2,
    // so an even cap ends on a whole "y" line, as the last check expects.
    ASSERT_EQ(result.bytes.size(), kMaxCommandOutput);
    EXPECT_TRUE(result.bytes.startsWith("first\ny\ny\n"));
    EXPECT_TRUE(result.bytes.endsWith("y\n"));
}

// The stop is for good, so it runs in a child process of its own.
TEST(RunCommandDeathTest, StoppingEndsRunningToolsAtOnceAndStartsNoMore)
{
    // The threadsafe style starts the test binary afresh for the child instead of continuing from
    // a plain fork, which matters because the scenario starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempTree tree;
    const QString started = tree.path("started");
    // The file is touched after the echo, so once it exists the output has already been written
    // and can be expected in the result.
    const QString slow = tree.script("slow", "echo started\ntouch '" + started.toUtf8() + "'\nexec sleep 600\n");
    const QString marker = tree.path("ran");
    const QString later = tree.script("later", "touch '" + marker.toUtf8() + "'\n");
    const auto scenario = [&] {
        CommandResult result;
        std::thread runner([&] { result = runCommand(slow, {}, false, 600); });
        const QDeadlineTimer deadline(60'000);
        // Stopping before the tool is running would test a different case, so this polls for the
        // file, for a minute at most.
        while (!QFileInfo::exists(started) && !deadline.hasExpired())
            QThread::msleep(10);
        QElapsedTimer timer;
        timer.start();
        stopRunningCommands();
        // The thread writes result, so it may be read only after the join.
        runner.join();
        // Far short of the tool's end and of its timeout, whatever the load.
        const bool stoppedSoon = timer.elapsed() < 60'000;
        const bool keptOutput = result.status == SIGTERM && result.output() == "started\n";
        // The order of the operands matters: the call is made first, then the marker is looked
        // for. An empty result alone would not prove that the script never ran.
        const bool startsNoMore = runCommand(later, {}, false, 5) == CommandResult{} && !QFileInfo::exists(marker);
        std::fprintf(stderr, "stopped soon %d, kept output %d, starts no more %d\n", stoppedSoon, keptOutput,
                     startsNoMore);
        std::exit(stoppedSoon && keptOutput && startsNoMore ? 0 : 1);
    };
    // The three flags go to standard error, where the pattern is matched, so a failure shows which
    // of them was 0.
    EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "stopped soon 1, kept output 1, starts no more 1");
}

TEST(RunCommand, InvalidUtf8IsReplaced)
{
    TempTree tree;
    const QString tool = tree.script("latin1", "printf 'caf\\351 ok'\n");
    // Octal 351 is byte 0xE9, an accented e in Latin-1. Followed by a space it is not valid UTF-8,
    // so that single byte becomes U+FFFD and the rest survives.
    const CommandResult result = runCommand(tool, {}, false, 5);
    EXPECT_EQ(result.output(), QString::fromUtf8("caf\uFFFD ok"));
}

// A fake runner answering every command with a canned result.
CommandRunner answering(int status, QByteArray bytes)
{
    // Besides answering, the fake checks what runPlistCommand asks for: standard error left out
    // and a 30 second limit. Status and bytes are captured by copy, so the runner can outlive the
    // call that made it.
    return [status, bytes](const QString&, const QStringList&, bool merge, double timeout) {
        EXPECT_FALSE(merge);
        EXPECT_DOUBLE_EQ(timeout, 30.0);
        return CommandResult{status, bytes};
    };
}

TEST(RunPlistCommand, AcceptsOnlyADictionaryFromASuccessfulTool)
{
    const QByteArray xmlDict = fixture("plist/dictionary.xml");
    const QByteArray binaryDict = fixture("plist/dictionary.bin");
    const QByteArray xmlArray = fixture("plist/array.xml");

    auto xml = runPlistCommand(answering(0, xmlDict), "/usr/sbin/diskutil", {"info", "-plist", "/"});
    ASSERT_TRUE(xml.has_value());
    EXPECT_EQ(xml->value("VolumeName").toString(), QString::fromUtf8("Macintosh HD \u00E8"));
    EXPECT_EQ(xml->value("TotalSize").toLongLong(), 494384795648LL);
    // The type is checked, not just the value, because a boolean stored as a number or text would
    // still convert to true.
    EXPECT_EQ(xml->value("SolidState").typeId(), QMetaType::Bool);

    auto binary = runPlistCommand(answering(0, binaryDict), "/usr/sbin/diskutil", {});
    ASSERT_TRUE(binary.has_value());
    // Both plist encodings must decode to the same map, so callers need not know which one the
    // tool chose.
    EXPECT_EQ(*binary, *xml);

    // The bytes are a valid dictionary here, so only the exit status 1 can be the reason for
    // refusing them. The lines below keep status 0 and spoil the content instead, up to a document
    // cut in half.
    EXPECT_FALSE(runPlistCommand(answering(1, xmlDict), "/x", {}).has_value());
    EXPECT_FALSE(runPlistCommand(answering(0, xmlArray), "/x", {}).has_value());
    EXPECT_FALSE(runPlistCommand(answering(0, "not a plist"), "/x", {}).has_value());
    EXPECT_FALSE(runPlistCommand(answering(0, {}), "/x", {}).has_value());
    EXPECT_FALSE(runPlistCommand(answering(0, xmlDict.left(xmlDict.size() / 2)), "/x", {}).has_value());
    EXPECT_FALSE(runPlistCommand(answering(-1, {}), "/x", {}).has_value());
}

TEST(RunPlistCommand, RunsARealTool)
{
    TempTree tree;
    const QString plistPath = tree.write("answer.plist", fixture("plist/dictionary.xml"));
    // The noise on standard error would land after the plist if the streams were merged, so this
    // also exercises the discarding with a real process.
    const QString tool = tree.script("tool", "cat '" + plistPath.toUtf8() + "'\necho noise >&2\n");
    const auto result = runPlistCommand(runCommand, tool, {});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->value("VolumeName").toString(), QString::fromUtf8("Macintosh HD \u00E8"));
}

} // namespace
