/*
 * Checks the tone from the bare sine up to the device that hands it out. The render helper takes
 * the phase by reference and stores what renderTone returns, so consecutive calls form one
 * continuous wave; that carried phase is the state the rendering tests watch. The ToneSource test
 * uses the same helper as its reference and compares the samples read through QIODevice with it,
 * exactly and per channel. Pan gains and the choice of sample rate are checked on their own.
 */
#include "plugins/media/ToneSource.h"
#include "plugins/media/ToneGenerator.h"

#include <QAudioFormat>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace rodad;

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::vector<float> render(size_t count, double& phase, double frequency, double rate = 48000)
{
    std::vector<float> samples(count);
    phase = renderTone(samples, phase, frequency, rate);
    return samples;
}

// Upward zero crossings, interpolated: the mean distance between them is the period.
double meanPeriod(const std::vector<float>& samples)
{
    // A crossing lies between two samples: from -0.01 to 0.03 it falls -0.01 / -0.04 = 0.25 past
    // the first. At least two crossings are needed, because the mean divides by their number minus
    // one.
    std::vector<double> crossings;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0)
            crossings.push_back(double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
    }
    return (crossings.back() - crossings.front()) / double(crossings.size() - 1);
}

} // namespace

TEST(ToneRendering, QuarterScaleSineRepeatingEvery109Point09SamplesAt440Hz)
{
    double phase = 0;
    const std::vector<float> samples = render(48000, phase, 440);
    // 440 / 48000 is 11/1200 of a turn per sample, so 1200 samples visit 1200 evenly spaced phases
    // and one lands on the crest. That is why the peak can be expected so close to 0.25.
    const float peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                  [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, 0.25f, 1e-4);
    EXPECT_LE(peak, 0.25f);
    EXPECT_EQ(samples[0], 0.0f);
    EXPECT_NEAR(meanPeriod(samples), 48000.0 / 440, 0.01);   // 109.09
}

TEST(ToneRendering, PhaseStaysWithinOneTurnAndContinuesAcrossCalls)
{
    double split = 0;
    std::vector<float> joined = render(300, split, 440);
    const std::vector<float> rest = render(700, split, 440);
    joined.insert(joined.end(), rest.begin(), rest.end());

    double whole = 0;
    const std::vector<float> once = render(1000, whole, 440);
    // Equality is exact: splitting 1000 samples into 300 and 700 must not change a single rounding
    // step.
    EXPECT_EQ(joined, once);
    EXPECT_DOUBLE_EQ(split, whole);
    EXPECT_GE(whole, 0);
    EXPECT_LE(whole, kTwoPi);
}

TEST(ToneRendering, PitchChangeKeepsPhaseAndChangesOnlyTheStep)
{
    double phase = 0;
    const std::vector<float> low = render(1001, phase, 440);
    const double carried = phase;
    const std::vector<float> high = render(1, phase, 2000);
    // The first sample at the new pitch continues where the old one stopped.
    EXPECT_FLOAT_EQ(high[0], static_cast<float>(std::sin(carried)) * 0.25f);
    // 1001 old steps leave 211/1200 of a turn, about 1.1048 rad; one step at 2000 Hz adds 0.2618.
    EXPECT_NEAR(phase, std::fmod(carried + 2000 * kTwoPi / 48000, kTwoPi), 1e-9);
    // No jump at the joint: the last old sample is one old step behind the first new one.
    EXPECT_LE(std::abs(high[0] - low.back()), 0.25 * 440 * kTwoPi / 48000 + 1e-6);
}

TEST(ToneRendering, NothingRenderedLeavesPhaseWhereItWas)
{
    std::vector<float> none;
    EXPECT_DOUBLE_EQ(renderTone(none, 1.25, 440, 48000), 1.25);
}

TEST(TonePan, SpreadsTheMonoToneOverLeftAndRight)
{
    struct Case {
        float pan;
        float left;
        float right;
    };
    // The last case lies outside -1 to 1 and is held at full right.
    for (const Case& c : {Case{-1, 1, 0}, Case{0, 1, 1}, Case{1, 0, 1}, Case{-0.5f, 1, 0.5f}, Case{3, 0, 1}}) {
        const ChannelGains gains = panGains(c.pan);
        EXPECT_FLOAT_EQ(gains.left, c.left) << "pan " << c.pan;
        EXPECT_FLOAT_EQ(gains.right, c.right) << "pan " << c.pan;
    }
}

TEST(ToneSourceReading, StereoFramesCarryTheToneOnThePannedSideOnly)
{
    ToneSource source(48000, 2);
    // Unbuffered keeps QIODevice from reading ahead; samples already in its buffer would still
    // carry the old pan after setPan.
    ASSERT_TRUE(source.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    source.setPan(-1);
    // An odd byte count: only whole frames are handed out.
    std::vector<float> frames(2 * 1500);
    const qint64 read = source.read(reinterpret_cast<char*>(frames.data()), 1500 * 8 + 5);
    ASSERT_EQ(read, 1500 * 8);

    double phase = 0;
    const std::vector<float> expected = render(1500, phase, 440);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(frames[2 * i], expected[i]) << i;
        ASSERT_EQ(frames[2 * i + 1], 0.0f) << i;
    }

    // Panning to the right continues the same wave on the other side.
    source.setPan(1);
    std::vector<float> next(2 * 10);
    source.read(reinterpret_cast<char*>(next.data()), 10 * 8);
    // phase still stands where the first 1500 samples ended, so this is the tone's continuation
    // and not a restart.
    const std::vector<float> following = render(10, phase, 440);
    for (size_t i = 0; i < following.size(); ++i) {
        EXPECT_EQ(next[2 * i], 0.0f);
        EXPECT_EQ(next[2 * i + 1], following[i]);
    }
}

TEST(ToneSampleRate, DeviceRateOrFortyEightKilohertzWhenItReportsNone)
{
    QAudioFormat none;
    EXPECT_EQ(toneSampleRate(none), 48000);
    QAudioFormat device;
    device.setSampleRate(44100);
    EXPECT_EQ(toneSampleRate(device), 44100);
}
