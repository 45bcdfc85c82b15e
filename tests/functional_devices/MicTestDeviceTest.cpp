#include "PrivateAudioServer.h"

#include "app/components/CapsuleButton.h"
#include "functional/audio/MicTestView.h"
#include "functional/audio/MicTester.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

using namespace rodad;
using Phase = MicTester::Phase;

namespace {

// Runs the event loop until the condition holds or the time is up.
bool spinUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

bool showsText(QWidget& view, const QString& text)
{
    for (auto* label : view.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    return false;
}

// A view on the real tester, with the phases it went through and the size the file had
// while it played.
class MicTestOnPrivateServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audioServer().isRunning()) << audioServer().startError().toStdString();
        view = std::make_unique<MicTestView>();
        view->resize(752, 160);
        view->show();
        QObject::connect(&view->tester(), &MicTester::changed, [this] {
            const Phase phase = view->tester().phase();
            if (phases.empty() || phases.back() != phase)
                phases.push_back(phase);
            if (phase == Phase::playing)
                sizeWhilePlaying = QFileInfo(view->tester().filePath()).size();
        });
    }

    void TearDown() override { audioServer().stopFeed(); }

    void pressRecord()
    {
        CapsuleButton* record = view->findChild<CapsuleButton*>();
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->text(), QStringLiteral("Registra 4 secondi"));
        ASSERT_TRUE(record->isVisible());
        record->click();
    }

    bool runToIdle()
    {
        return spinUntil([this] { return phases.size() >= 3 || view->tester().phase() == Phase::failed; }, 20000);
    }

    std::unique_ptr<MicTestView> view;
    std::vector<Phase> phases;
    qint64 sizeWhilePlaying = -1;
};

} // namespace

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
    ASSERT_TRUE(spinUntil([this] { return view->tester().phase() == Phase::recording; }, 5000));
    spinUntil([] { return false; }, 1000);
    const QString folder = QFileInfo(view->tester().filePath()).absolutePath();
    view.reset();
    spinUntil([] { return false; }, 500);
    EXPECT_TRUE(QDir(folder).isEmpty() || !QFileInfo::exists(folder));
}

TEST_F(MicTestOnPrivateServer, ServerGoneMidRecordingFailsAndLeavesNoFile)
{
    audioServer().feedMicrophone(1000, 0.5, 12);
    pressRecord();
    ASSERT_TRUE(spinUntil([this] { return view->tester().phase() == Phase::recording; }, 5000));
    spinUntil([] { return false; }, 1000);
    audioServer().stop();
    ASSERT_TRUE(spinUntil([this] { return view->tester().phase() == Phase::failed; }, 10000))
        << "phase " << int(view->tester().phase());
    EXPECT_TRUE(showsText(*view,
                          QStringLiteral("Non è stato possibile registrare. Il microfono potrebbe non funzionare.")));
    EXPECT_FALSE(QFileInfo::exists(view->tester().filePath()));
    QString error;
    ASSERT_TRUE(audioServer().start(&error)) << error.toStdString();
}
