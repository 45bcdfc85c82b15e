/*
 * Checks what the microphone, camera and speaker test views show and report when there is no
 * device behind them. A global environment points the audio client at a socket that does not exist
 * before the first test runs; the camera test instead relies on the machine having no camera. Each
 * test shows a view, lets the event loop run, and then compares the visible texts with the phase
 * or playing state underneath.
 */
#include "app/components/CapsuleButton.h"
#include "functional/audio/MicTestView.h"
#include "functional/audio/MicTester.h"
#include "functional/audio/SpeakerTestView.h"
#include "functional/audio/TonePlayer.h"
#include "functional/camera/CameraTestView.h"
#include "functional/camera/CameraTester.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rodad;

namespace {

// No audio server: the process is pointed at a socket nobody listens on, before Qt
// Multimedia first asks for devices.
class NoAudioServerEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The folder is new and private, so the name "none" inside it cannot belong to a real
        // socket. The last argument of setenv replaces a value inherited from the session, which
        // could otherwise lead to a working server.
        ASSERT_TRUE(m_folder.isValid());
        ::setenv("PULSE_SERVER", qPrintable(QStringLiteral("unix:") + m_folder.filePath(QStringLiteral("none"))), 1);
    }

private:
    QTemporaryDir m_folder;
};

// Registered during static initialisation, before main() can run the tests. GoogleTest takes
// ownership of the environment and deletes it, so the pointer is kept only to give the call a
// place at namespace scope.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new NoAudioServerEnvironment);

// isVisible() is true only when the ancestors are shown as well, so the view needs show() before
// this can find anything.
const QLabel* visibleLabel(const QWidget& view, const QString& text)
{
    for (const auto* label : view.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text() == text)
            return label;
    }
    return nullptr;
}

void settle()
{
    // Several passes, since handling one event may post another that a single pass could leave
    // waiting.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(MicrophoneWithoutDevice, SaysNotFoundOffersTheButtonAndFailsWithoutRecording)
{
    // A precondition rather than a result: with an input present the rest would test something
    // else.
    ASSERT_TRUE(QMediaDevices::audioInputs().isEmpty());
    MicTestView view;
    view.resize(752, 160);
    view.show();
    EXPECT_NE(visibleLabel(view, QStringLiteral("Microfono non trovato")), nullptr);
    auto* record = view.findChild<CapsuleButton*>();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isVisible());

    // The button waits, disabled, while the recorder is set up.
    const QDeadlineTimer limit(60000);
    // Events have to be processed here, or the setup could not report back to this thread. The
    // limit of 60 s turns a setup that never ends into a failed assertion instead of a hang.
    while (!record->isEnabled() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(record->isEnabled());
    record->click();
    settle();
    EXPECT_EQ(view.tester().phase(), MicTester::Phase::failed);
    EXPECT_FALSE(record->isVisible());
    EXPECT_NE(visibleLabel(view, QStringLiteral("Non è stato possibile registrare. Il microfono potrebbe non funzionare.")),
              nullptr);
    // record() never ran: no recorder, so not even an empty file in the private folder.
    EXPECT_TRUE(QDir(QFileInfo(view.tester().filePath()).absolutePath()).isEmpty());
}

TEST(CameraWithoutDevice, SaysNoCameraFoundAndNoName)
{
    // The environment above only redirects audio, so an attached camera would still be listed.
    ASSERT_TRUE(QMediaDevices::videoInputs().isEmpty()) << "this test needs a machine without a camera";
    CameraTestView view;
    view.resize(752, 400);
    view.show();
    settle();
    EXPECT_EQ(view.tester().phase(), CameraTester::Phase::missing);
    EXPECT_NE(visibleLabel(view, QStringLiteral("Nessuna fotocamera trovata.")), nullptr);
    EXPECT_TRUE(view.tester().deviceName().isEmpty());
}

TEST(SpeakersWithoutDevice, ChannelButtonStillMarksThePlayingSideAndStopEndsIt)
{
    SpeakerTestView view;
    view.show();
    CapsuleButton* left = nullptr;
    CapsuleButton* stop = nullptr;
    for (auto* button : view.findChildren<CapsuleButton*>()) {
        if (button->text() == QStringLiteral("Sinistra"))
            left = button;
        if (button->text() == QStringLiteral("Stop"))
            stop = button;
    }
    ASSERT_NE(left, nullptr);
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(view.player(), nullptr);
    left->click();
    settle();
    // The side is marked although nothing can be heard, so the view's state does not depend on an
    // output device.
    EXPECT_EQ(view.playing(), QStringLiteral("Sinistra"));
    EXPECT_EQ(view.player()->sampleRate(), 48000);
    stop->click();
    EXPECT_FALSE(view.player()->isPlaying());
    EXPECT_FALSE(stop->isEnabled());
}
