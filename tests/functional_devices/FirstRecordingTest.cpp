// The first recording of a fresh account: GStreamer has no plug-in registry yet and builds
// it, which takes seconds. The main thread keeps turning meanwhile, and the record button
// waits, disabled beside a spinner, until the recorder is ready.
#include "MicTestFixture.h"

#include "app/components/ProgressSpinner.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

// GStreamer's own answer (its gboolean is an int); the tests do not build against its headers.
extern "C" int gst_is_initialized(void);

using namespace rodad;
using Phase = MicTester::Phase;

TEST(FirstRecording, RegistryIsBuiltWhileTheWindowKeepsAnswering)
{
    ASSERT_TRUE(audioServer().isRunning()) << audioServer().startError().toStdString();
    // ctest runs each test in a process of its own; in one run of the whole binary an
    // earlier test has already set GStreamer up, so the test runs again in a fresh process.
    if (gst_is_initialized()) {
        QProcess fresh;
        fresh.setProcessChannelMode(QProcess::ForwardedChannels);
        fresh.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=FirstRecording.RegistryIsBuiltWhileTheWindowKeepsAnswering")});
        ASSERT_TRUE(fresh.waitForFinished(300'000)) << fresh.errorString().toStdString();
        EXPECT_EQ(fresh.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(fresh.exitCode(), 0);
        return;
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString registry = folder.filePath(QStringLiteral("registry.bin"));
    QFile empty(registry);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ::setenv("GST_REGISTRY", qPrintable(registry), 1);
    audioServer().feedMicrophone(1000, 0.5, 30);

    // Queued events the main thread handles while the registry is built.
    int beats = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&beats] { ++beats; });
    heartbeat.start(5);

    MicTestView view;
    view.resize(752, 200);
    view.show();
    auto* record = view.findChild<CapsuleButton*>();
    ASSERT_NE(record, nullptr);
    auto* spinner = view.findChild<ProgressSpinner*>();
    ASSERT_NE(spinner, nullptr);

    // Until the recorder is ready the button is there but cannot be pressed, and the
    // spinner says why; the moment it is ready, both change together.
    bool buttonPressableTooEarly = false;
    bool spinnerShown = false;
    int beatsBeforeReady = -1;
    auto look = [&] {
        if (!view.tester().isReady()) {
            buttonPressableTooEarly = buttonPressableTooEarly || (record->isVisible() && record->isEnabled());
            spinnerShown = spinnerShown || spinner->isVisible();
        } else if (beatsBeforeReady < 0) {
            beatsBeforeReady = beats;
        }
    };
    look();
    QObject::connect(&view.tester(), &MicTester::changed, look);
    ASSERT_TRUE(spinUntil([&] { return view.tester().isReady(); }, 90000));
    look();
    EXPECT_FALSE(buttonPressableTooEarly);
    EXPECT_TRUE(spinnerShown);
    // Set up on the main thread, the view would have come back ready with no beat between.
    EXPECT_GE(beatsBeforeReady, 3);
    EXPECT_TRUE(record->isVisible());
    EXPECT_TRUE(record->isEnabled());
    EXPECT_FALSE(spinner->isVisible());
    // The registry was really built, from nothing, in this run.
    EXPECT_GT(QFileInfo(registry).size(), 0);

    record->click();
    ASSERT_TRUE(spinUntil([&] { return view.tester().phase() == Phase::recording; }, 30000));
    ASSERT_TRUE(spinUntil([&] { return view.tester().phase() == Phase::idle; }, 60000));
    EXPECT_GT(view.tester().peak(), MicTester::kVerdictThreshold);
    audioServer().stopFeed();
}
