#include "PrivateAudioServer.h"
#include "SignalAnalysis.h"

#include "app/brand/BrandPalette.h"
#include "app/components/CapsuleButton.h"
#include "app/components/SegmentedPicker.h"
#include "functional/audio/SpeakerTestView.h"
#include "functional/audio/ToneGenerator.h"


#include <gtest/gtest.h>

#include <cmath>

using namespace rodad;

namespace {

constexpr int kRate = PrivateAudioServer::kMonitorRate;

CapsuleButton* button(QWidget& view, const QString& text)
{
    for (auto* candidate : view.findChildren<CapsuleButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

double dbfs(double peak)
{
    return 20 * std::log10(peak);
}

class SpeakerTestOnPrivateServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audioServer().isRunning()) << audioServer().startError().toStdString();
        audioServer().startListening();
        view.resize(752, 120);
        view.show();
    }

    void TearDown() override { audioServer().stopListening(); }

    void press(const QString& text)
    {
        CapsuleButton* target = button(view, text);
        ASSERT_NE(target, nullptr) << text.toStdString();
        target->click();
    }

    // Listens until the side carries a tone (the first sound takes a moment on a cold server).
    bool hearOn(int channel)
    {
        for (int i = 0; i < 50; ++i) {
            if (measure(channelOf(audioServer().listen(100), channel), kRate).peak > 0.1)
                return true;
        }
        return false;
    }

    // Half a second heard once what was in the buffers has gone by.
    std::vector<float> settledHalfSecond()
    {
        audioServer().listen(300);
        std::vector<float> heard = audioServer().listen(500);
        EXPECT_EQ(heard.size(), size_t(kRate));   // 0.5 s of stereo frames
        return heard;
    }

    SpeakerTestView view;
};

} // namespace

TEST_F(SpeakerTestOnPrivateServer, LeftCarriesA440HzToneNearMinus12DbfsAndRightIsSilent)
{
    press(QStringLiteral("Sinistra"));
    ASSERT_TRUE(hearOn(0));
    const std::vector<float> heard = settledHalfSecond();
    const ChannelStats left = measure(channelOf(heard, 0), kRate);
    const ChannelStats right = measure(channelOf(heard, 1), kRate);
    EXPECT_NEAR(dbfs(left.peak), -12.04, 1.0);
    EXPECT_NEAR(left.frequency, 440, 2);
    EXPECT_LT(right.peak, 0.001);
    EXPECT_EQ(view.playing(), QStringLiteral("Sinistra"));
    EXPECT_EQ(button(view, QStringLiteral("Sinistra"))->tint(), brandIndigo());
    EXPECT_EQ(button(view, QStringLiteral("Destra"))->tint(), brandAccent());
    EXPECT_TRUE(button(view, QStringLiteral("Stop"))->isEnabled());
}

TEST_F(SpeakerTestOnPrivateServer, RightSwapsSidesWithoutAGap)
{
    press(QStringLiteral("Sinistra"));
    ASSERT_TRUE(hearOn(0));
    press(QStringLiteral("Destra"));
    const std::vector<float> heard = audioServer().listen(800);
    ASSERT_EQ(heard.size(), size_t(kRate / 1000 * 800 * 2));

    const std::vector<double> left = windowRms(channelOf(heard, 0), kRate / 200);   // 5 ms windows
    const std::vector<double> right = windowRms(channelOf(heard, 1), kRate / 200);
    // Every window has the tone on one side or the other: the stream never stopped.
    bool swapped = false;
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_GT(std::max(left[i], right[i]), 0.1) << "silence at " << i * 5 << " ms";
        swapped = swapped || right[i] > 0.1;
    }
    EXPECT_TRUE(swapped);
    EXPECT_LT(left.back(), 0.001);
    EXPECT_NEAR(right.back(), 0.25 / std::sqrt(2.0), 0.01);
    EXPECT_EQ(button(view, QStringLiteral("Destra"))->tint(), brandIndigo());
    EXPECT_EQ(button(view, QStringLiteral("Sinistra"))->tint(), brandAccent());
}

TEST_F(SpeakerTestOnPrivateServer, PitchChangeIsHeardAtOnceOnTheSameSide)
{
    press(QStringLiteral("Sinistra"));
    ASSERT_TRUE(hearOn(0));
    auto* picker = view.findChild<SegmentedPicker*>();
    ASSERT_NE(picker, nullptr);
    picker->setCurrentIndex(2);   // "Acuto (2000 Hz)"
    const std::vector<float> heard = settledHalfSecond();
    EXPECT_NEAR(measure(channelOf(heard, 0), kRate).frequency, 2000, 5);
    EXPECT_LT(measure(channelOf(heard, 1), kRate).peak, 0.001);
    EXPECT_EQ(view.generator().frequency(), 2000);
    EXPECT_EQ(view.playing(), QStringLiteral("Sinistra"));
}

TEST_F(SpeakerTestOnPrivateServer, StopAndClosingSilenceTheTone)
{
    EXPECT_FALSE(button(view, QStringLiteral("Stop"))->isEnabled());
    press(QStringLiteral("Entrambi"));
    ASSERT_TRUE(hearOn(1));
    press(QStringLiteral("Stop"));
    EXPECT_FALSE(view.generator().isPlaying());
    EXPECT_FALSE(view.playing().has_value());
    EXPECT_FALSE(button(view, QStringLiteral("Stop"))->isEnabled());
    EXPECT_LT(measure(settledHalfSecond(), kRate).peak, 0.001);

    // A view deleted while it plays (the sheet closing) leaves nothing playing.
    auto* second = new SpeakerTestView;
    second->show();
    button(*second, QStringLiteral("Destra"))->click();
    ASSERT_TRUE(hearOn(1));
    delete second;
    EXPECT_LT(measure(settledHalfSecond(), kRate).peak, 0.001);
}
