/*
 * Checks that closing the window during an analysis ends the application soon and stops the
 * external tool it was waiting for. The tool is a script that leaves a marker file and then
 * sleeps. The scenario runs in a child process that answers by exit code: 0 for success, 1 for a
 * slow end or another tool status, 2 if the marker never appeared.
 */
#include "app/ContentView.h"
#include "app/LegalDocument.h"
#include "app/VexoRodadApp.h"
#include "engine/CommandRunner.h"
#include "platform/Dialogs.h"
#include "platform/Workspace.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

using namespace rodad;

namespace {

// An analysis whose tool would take ten minutes is running when the window closes: the
// application ends long before, the tool stopped as on its timeout. Stopping the tools
// is for good, so this runs in a process of its own.
void quitWhileAnAnalysisRuns(const QString& tool, const QString& started)
{
    QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    VexoRodadApp::prepare(*qApp);
    QSettings().setValue(QLatin1String(kAcceptedLegalVersionKey), QLatin1String(kAcceptedLegalVersion));

    // Starts at a value different from SIGTERM, so a tool whose result never arrives fails the
    // final check.
    int toolStatus = -2;
    QElapsedTimer sinceClose;
    {
        // The inner scope destroys the application before the time is read, so the measure
        // includes its shutdown as well as the event loop.
        VexoRodadApp app(HelpLinks::fromBuild(), [&] {
            return std::make_unique<RodadModel>(
                [&] {
                    toolStatus = runCommand(tool, {}, false, 600).status;
                    return SystemSnapshot();
                },
                [] { return std::vector<AppSignature>(); });
        });
        ContentView* window = app.start();
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(started); }, 60000)) {
            std::fprintf(stderr, "the analysis never started\n");
            std::exit(2);
        }
        // Queued so that the window closes inside exec(), where closing the last one can end the
        // loop.
        QTimer::singleShot(0, window, [&] {
            sinceClose.start();
            window->close();
        });
        QApplication::exec();
    }
    const qint64 elapsed = sinceClose.elapsed();
    std::fprintf(stderr, "ended after %lld ms, tool status %d\n", static_cast<long long>(elapsed), toolStatus);
    std::exit(elapsed < 60'000 && toolStatus == SIGTERM ? 0 : 1);
}

TEST(QuitDeathTest, ClosingTheLastWindowStopsTheRunningToolsAndEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempTree tree;
    const QString started = tree.path("started");
    // With exec, sleep replaces the shell, so the signal reaches the sleeping process itself.
    const QString tool = tree.script("slow", "touch '" + started.toUtf8() + "'\nexec sleep 600\n");
    EXPECT_EXIT(quitWhileAnAnalysisRuns(tool, started), ::testing::ExitedWithCode(0), "tool status 15");
}

} // namespace
