/*
 * Runs the microphone view against the private audio server, with a tone, with silence and with a
 * close in mid-recording. The fixture notes the phases as the tester reports changes; the tests
 * press the button, turn the event loop until the run ends, then compare phases, peak, verdict and
 * files.
 */
#include "MicTestFixture.h"

#include <QDir>

using namespace rodad;
using Phase = MicTester::Phase;

TEST_F(MicTestOnPrivateServer, ToneOnTheInputIsRecordedPlayedBackAndReceived)
{
    const MicTester& tester = view->tester();
    EXPECT_NE(tester.deviceName(), QStringLiteral("Microfono non trovato"));
    audioServer().feedMicrophone(1000, 0.5, 12);
    pressRecord();
    ASSERT_TRUE(runToIdle());

    const std::vector<Phase> expected{Phase::recording, Phase::playing, Phase::idle};
    EXPECT_EQ(phases, expected);
    EXPECT_GT(tester.peak(), 0.35);
    EXPECT_EQ(tester.level(), 0);
    // The fixture measures this on entering playback; it stays -1 if playback never came.
    EXPECT_GT(sizeWhilePlaying, 1000);
    EXPECT_TRUE(showsText(*view, QStringLiteral("Segnale ricevuto correttamente.")));

    const QString file = tester.filePath();
    EXPECT_TRUE(QFileInfo::exists(file));
    view->tester().cleanup();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(MicTestOnPrivateServer, SilenceOnTheInputGivesNoVerdict)
{
    pressRecord();
    ASSERT_TRUE(runToIdle());
    const std::vector<Phase> expected{Phase::recording, Phase::playing, Phase::idle};
    EXPECT_EQ(phases, expected);
    EXPECT_EQ(view->tester().peak(), 0);
    EXPECT_FALSE(showsText(*view, QStringLiteral("Segnale ricevuto correttamente.")));
    EXPECT_FALSE(showsText(*view,
                           QStringLiteral("Segnale molto debole: parla più vicino o controlla il microfono.")));
    EXPECT_TRUE(view->findChild<CapsuleButton*>()->isVisible());
}

TEST_F(MicTestOnPrivateServer, ClosingWhileRecordingStopsAndLeavesNoFile)
{
    audioServer().feedMicrophone(1000, 0.5, 12);
    pressRecord();
    ASSERT_TRUE(spinUntil([this] { return view->tester().phase() == Phase::recording; }, 30000));
    // A condition that is never true makes this a plain one-second wait with events still handled.
    spinUntil([] { return false; }, 1000);
    // Taken now, because the tester cannot be asked once the view is gone.
    const QString folder = QFileInfo(view->tester().filePath()).absolutePath();
    view.reset();
    EXPECT_TRUE(spinUntil([&folder] { return QDir(folder).isEmpty() || !QFileInfo::exists(folder); }, 30000));
}

