/*
 * Clicks the buttons of the speaker test view and judges the result by the samples recorded from
 * the private server's monitor, next to what the view and its generator report. The fixture starts
 * the recording and shows the view; a test then presses a button, waits in hearUntil() until the
 * wanted sound arrives, and measures a longer stretch after it. The waiting has to come first,
 * because sound from before the click may still be on its way. Consecutive listen() calls return
 * consecutive stretches, so a check hears only what earlier checks have not used up.
 */
#include "PrivateAudioServer.h"
#include "SignalAnalysis.h"

#include "app/brand/BrandPalette.h"
#include "app/components/CapsuleButton.h"
#include "app/components/SegmentedPicker.h"
#include "functional/audio/SpeakerTestView.h"
#include "functional/audio/TonePlayer.h"
#include "plugins/media/ToneGenerator.h"

#include <QAudioSink>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace rodad;

namespace {

constexpr int kRate = PrivateAudioServer::kMonitorRate;

// Matches the exact label, so a reworded button gives nullptr here; the first match wins.
CapsuleButton* button(QWidget& view, const QString& text)
{
    for (auto* candidate : view.findChildren<CapsuleButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Full scale is 1.0, so a peak of 0.25 gives 20 * log10(0.25) = -12.04, the level the tests
// expect. A peak of 0 gives minus infinity, which fails a nearness check instead of passing it.
double dbfs(double peak)
{
    return 20 * std::log10(peak);
}

class SpeakerTestOnPrivateServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, and the message carries the reason the server
        // did not start. TearDown() still runs after it.
        ASSERT_TRUE(audioServer().isRunning()) << audioServer().startError().toStdString();
        ASSERT_TRUE(audioServer().startListening());
        view.resize(752, 120);
        view.show();
    }

    void TearDown() override { audioServer().stopListening(); }

    // The assertion returns from this helper only, not from the calling test, which goes on to its
    // next check.
    void press(const QString& text)
    {
        CapsuleButton* target = button(view, text);
        ASSERT_NE(target, nullptr) << text.toStdString();
        target->click();
    }

    // Listens in tenth-second stretches until one satisfies the condition. The bound is
    // in seconds of sound, generous: a cold or starved server may take a while, or drop
    // out for a moment, before what was asked is heard.
    bool hearUntil(const std::function<bool(const std::vector<float>&)>& condition)
    {
        // 200 stretches of 100 ms make 20 s of sound. Each stretch is judged by itself, so the
        // condition has to hold within a single tenth of a second.
        for (int i = 0; i < 200; ++i) {
            const std::vector<float> heard = audioServer().listen(100);
            if (heard.empty())
                return false;   // the recorder is gone
            if (condition(heard))
                return true;
        }
        return false;
    }

    // The tone on one side with the other silent.
    bool hearOnlyOn(int channel)
    {
        // The channel must be 0 or 1, as 1 - channel picks the other side. The limits lie far
        // apart, 0.1 being -20 dBFS and 0.001 being -60 dBFS, so a stretch in which the tone is
        // still moving across satisfies neither side.
        return hearUntil([channel](const std::vector<float>& heard) {
            return measure(channelOf(heard, channel), kRate).peak > 0.1
                && measure(channelOf(heard, 1 - channel), kRate).peak < 0.001;
        });
    }

    bool hearSilence()
    {
        // Measures the interleaved samples without splitting them, so one peak covers both
        // channels.
        return hearUntil([](const std::vector<float>& heard) { return measure(heard, kRate).peak < 0.001; });
    }

    std::vector<float> nextHalfSecond()
    {
        std::vector<float> heard = audioServer().listen(500);
        // The size counts floats, not frames: 0.5 s * 48000 frames * 2 channels = 48000, which
        // happens to equal kRate. A stalled recording comes back shorter and is reported here.
        EXPECT_EQ(heard.size(), size_t(kRate));   // 0.5 s of stereo frames
        return heard;
    }

    // The generator is made here, not by the media module, so the test can watch its sink.
    std::unique_ptr<ToneGenerator> made = std::make_unique<ToneGenerator>();
    // The order of these three members matters. The reference is bound while made still owns the
    // generator; view then takes the ownership, which leaves made null but does not move the
    // object. From there on the generator is reached through this reference only.
    ToneGenerator& generator = *made;
    SpeakerTestView view{std::move(made)};
};

bool mediaModuleMapped()
{
    // Looks for the library among the files mapped into this process. An unreadable list also
    // counts as not mapped.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/librodad-media.so");
}

} // namespace

TEST_F(SpeakerTestOnPrivateServer, LeftCarriesA440HzToneNearMinus12DbfsAndRightIsSilent)
{
    press(QStringLiteral("Sinistra"));
    ASSERT_TRUE(hearOnlyOn(0));
    const std::vector<float> heard = nextHalfSecond();
    const ChannelStats left = measure(channelOf(heard, 0), kRate);
    const ChannelStats right = measure(channelOf(heard, 1), kRate);
    // One decibel either way accepts peaks from about 0.223 to 0.281.
    EXPECT_NEAR(dbfs(left.peak), -12.04, 1.0);
    EXPECT_NEAR(left.frequency, 440, 2);
    EXPECT_LT(right.peak, 0.001);
    EXPECT_EQ(view.playing(), QStringLiteral("Sinistra"));
    EXPECT_EQ(button(view, QStringLiteral("Sinistra"))->tint(), brandIndigo());
    EXPECT_EQ(button(view, QStringLiteral("Destra"))->tint(), brandAccent());
    EXPECT_TRUE(button(view, QStringLiteral("Stop"))->isEnabled());
}

TEST_F(SpeakerTestOnPrivateServer, RightMovesTheToneWithoutRestartingTheStream)
{
    press(QStringLiteral("Sinistra"));
    ASSERT_TRUE(hearOnlyOn(0));
    const QAudioSink* sink = &generator.sink();
    ASSERT_EQ(generator.streamsStarted(), 1);
    std::vector<QAudio::State> states;
    // Declared after states, so it is destroyed first and the connection ends before the vector
    // that the lambda writes to.
    QObject watching;   // ends the recording of states with the test, before the view stops the sink
    QObject::connect(sink, &QAudioSink::stateChanged, &watching,
                     [&states](QAudio::State state) { states.push_back(state); });

    press(QStringLiteral("Destra"));
    ASSERT_TRUE(hearOnlyOn(1));
    const std::vector<float> heard = nextHalfSecond();
    const ChannelStats right = measure(channelOf(heard, 1), kRate);
    EXPECT_NEAR(dbfs(right.peak), -12.04, 1.0);
    EXPECT_NEAR(right.frequency, 440, 2);
    EXPECT_LT(measure(channelOf(heard, 0), kRate).peak, 0.001);

    // The same sink, started once and never stopped: an underrun may idle it, never stop it.
    EXPECT_EQ(&generator.sink(), sink);
    EXPECT_EQ(generator.streamsStarted(), 1);
    // Together with the count of started streams this rules out a stop and restart on the same
    // sink object, which comparing addresses would miss.
    EXPECT_EQ(std::count(states.begin(), states.end(), QAudio::StoppedState), 0);
    EXPECT_TRUE(generator.isPlaying());
    EXPECT_EQ(view.playing(), QStringLiteral("Destra"));
    EXPECT_EQ(button(view, QStringLiteral("Destra"))->tint(), brandIndigo());
    EXPECT_EQ(button(view, QStringLiteral("Sinistra"))->tint(), brandAccent());
}

TEST_F(SpeakerTestOnPrivateServer, PitchChangeIsHeardOnTheSameSideWithoutRestartingTheStream)
{
    press(QStringLiteral("Sinistra"));
    ASSERT_TRUE(hearOnlyOn(0));
    auto* picker = view.findChild<SegmentedPicker*>();
    ASSERT_NE(picker, nullptr);
    picker->setCurrentIndex(2);   // "Acuto (2000 Hz)"
    // Silence cannot pass: measure() reports frequency 0 below a peak of 0.01, which is 2000 away
    // from the target. At 2000 Hz a stretch holds about 200 periods, so the median settles even if
    // the change falls inside it.
    ASSERT_TRUE(hearUntil([](const std::vector<float>& heard) {
        return std::abs(measure(channelOf(heard, 0), kRate).frequency - 2000) < 5;
    }));
    const std::vector<float> heard = nextHalfSecond();
    EXPECT_NEAR(measure(channelOf(heard, 0), kRate).frequency, 2000, 5);
    EXPECT_LT(measure(channelOf(heard, 1), kRate).peak, 0.001);
    EXPECT_EQ(generator.frequency(), 2000);
    EXPECT_EQ(generator.streamsStarted(), 1);
    EXPECT_EQ(view.playing(), QStringLiteral("Sinistra"));
}

TEST_F(SpeakerTestOnPrivateServer, StopAndClosingSilenceTheTone)
{
    EXPECT_FALSE(button(view, QStringLiteral("Stop"))->isEnabled());
    press(QStringLiteral("Entrambi"));
    ASSERT_TRUE(hearUntil([](const std::vector<float>& heard) {
        return measure(channelOf(heard, 0), kRate).peak > 0.1 && measure(channelOf(heard, 1), kRate).peak > 0.1;
    }));
    press(QStringLiteral("Stop"));
    EXPECT_FALSE(generator.isPlaying());
    EXPECT_FALSE(view.playing().has_value());
    EXPECT_FALSE(button(view, QStringLiteral("Stop"))->isEnabled());
    // What was already on its way may still be heard; then it is silent and stays so.
    ASSERT_TRUE(hearSilence());
    // Half a second more, because hearSilence() is content with a single quiet tenth, which could
    // be a mere gap.
    EXPECT_LT(measure(nextHalfSecond(), kRate).peak, 0.001);

    // A view deleted while it plays (the sheet closing) leaves nothing playing.
    auto* second = new SpeakerTestView(std::make_unique<ToneGenerator>());
    // The fixture's own view is already stopped and silent, so whatever is heard from here on
    // comes from this second view.
    second->show();
    button(*second, QStringLiteral("Destra"))->click();
    ASSERT_TRUE(hearOnlyOn(1));
    delete second;
    ASSERT_TRUE(hearSilence());
    EXPECT_LT(measure(nextHalfSecond(), kRate).peak, 0.001);
}

TEST_F(SpeakerTestOnPrivateServer, MediaModuleLoadsWithTheFirstSpeakerTestAndPlaysTheTone)
{
    // Holds only while nothing earlier in the process has loaded the module. The fixture's view
    // does not count as a first use, since it was handed a ready generator; the view below is
    // constructed without one.
    EXPECT_FALSE(mediaModuleMapped());
    SpeakerTestView opened;
    EXPECT_TRUE(mediaModuleMapped());
    ASSERT_NE(opened.player(), nullptr);
    opened.show();
    CapsuleButton* right = button(opened, QStringLiteral("Destra"));
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->isEnabled());
    right->click();
    ASSERT_TRUE(hearOnlyOn(1));
    EXPECT_NEAR(measure(channelOf(nextHalfSecond(), 1), kRate).frequency, 440, 2);
    EXPECT_EQ(opened.player()->streamsStarted(), 1);
}
