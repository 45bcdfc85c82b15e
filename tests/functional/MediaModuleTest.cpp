/*
 * Checks how the media module is loaded and how the speaker, microphone and camera tests behave
 * without it. The first tests load it from its default place, then from folders with no usable
 * file, and look at the factories or the error text. The later ones build a view on a null device,
 * show it, let the event loop run and look for the drawn notice; the two sound tests also confirm
 * that clicks or direct calls start nothing.
 */
#include "app/components/CapsuleButton.h"
#include "functional/audio/MicDevices.h"
#include "functional/audio/MicTestView.h"
#include "functional/audio/MicTester.h"
#include "functional/audio/SpeakerTestView.h"
#include "functional/audio/TonePlayer.h"
#include "functional/camera/CameraSession.h"
#include "functional/camera/CameraTestView.h"
#include "functional/camera/CameraTester.h"
#include "functional/media/MediaModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rodad;

namespace {

// The line is on screen: shown, with room, and letters drawn in it.
void expectUnavailableLineSeen(QWidget& view)
{
    const QLabel* line = nullptr;
    for (auto* label : view.findChildren<QLabel*>()) {
        if (label->text() == mediaUnavailableText())
            line = label;
    }
    // A fatal assertion leaves just this helper, so the calling test still runs its remaining
    // checks.
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    ASSERT_FALSE(line->size().isEmpty());
    const QImage image = view.grab(QRect(line->mapTo(&view, QPoint(0, 0)), line->size())).toImage();
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The three channel differences can add up to 765, so a threshold of 120 skips faint
            // antialiasing. The corner pixel serves as background, which holds as long as no
            // letter touches it.
            if (std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background))
                    + std::abs(qBlue(pixel) - qBlue(background))
                > 120)
                ++ink;
        }
    }
    EXPECT_GT(ink, 100);
}

// Several rounds, because handling one event can post another that a single pass may not reach.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(MediaModule, LoadsFromTheBuildFolderAndAnswersEveryFactory)
{
    const MediaFactories* module = mediaModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(mediaModule(), module);
    EXPECT_NE(module->makeTonePlayer(), nullptr);
    EXPECT_NE(module->makeMicDevices(), nullptr);
    EXPECT_NE(module->makeCameraSession(), nullptr);
}

TEST(MediaModule, FolderWithoutModuleOrWithABrokenOneGivesNoneAndSaysWhy)
{
    QTemporaryDir empty;
    QTemporaryDir broken;
    ASSERT_TRUE(empty.isValid() && broken.isValid());
    QFile garbage(broken.filePath(QLatin1String(kMediaModuleFile)));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The literal is split because a hex escape takes as many hex digits as follow: joined, the E
    // of ELF would become part of the number.
    garbage.write("\x7f" "ELF but not really a library");
    // Closing flushes the buffered bytes, so the loader finds them on disk.
    garbage.close();

    QString error;
    EXPECT_EQ(loadMediaModule({empty.path()}, &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String(kMediaModuleFile))) << error.toStdString();
    error.clear();
    EXPECT_EQ(loadMediaModule({broken.path(), empty.path()}, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(MediaUnavailable, SpeakerTestSaysSoAndPlaysNothing)
{
    SpeakerTestView view(std::unique_ptr<TonePlayer>{});
    view.resize(752, 200);
    view.show();
    settle();
    expectUnavailableLineSeen(view);
    for (auto* button : view.findChildren<CapsuleButton*>()) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        // click() does nothing on a disabled button; one left enabled by mistake would show up in
        // playing() below.
        button->click();
    }
    EXPECT_FALSE(view.playing().has_value());
}

TEST(MediaUnavailable, MicrophoneTestSaysSoAndNeverRecords)
{
    auto* tester = new MicTester(nullptr, makeQtMicClock());
    MicTestView view(tester);
    view.resize(752, 200);
    view.show();
    settle();
    EXPECT_EQ(tester->phase(), MicTester::Phase::unavailable);
    expectUnavailableLineSeen(view);
    EXPECT_FALSE(view.findChild<CapsuleButton*>()->isVisible());
    // Neither a late grant nor direct calls may move the tester out of unavailable.
    tester->permissionResult(true);
    tester->record();
    tester->playBack();
    settle();
    EXPECT_EQ(tester->phase(), MicTester::Phase::unavailable);
    EXPECT_EQ(tester->peak(), 0);
}

TEST(MediaUnavailable, CameraTestSaysSoOnTheBlackArea)
{
    auto* view = new CameraTestView(new CameraTester(std::unique_ptr<CameraSession>{}));
    view->resize(752, 400);
    view->show();   // coming on screen asks for the camera; there is none to ask
    settle();
    EXPECT_EQ(view->tester().phase(), CameraTester::Phase::unavailable);
    expectUnavailableLineSeen(*view);
    delete view;
}
