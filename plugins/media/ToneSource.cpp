#include "plugins/media/ToneSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rodad {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kAmplitude = 0.25f;
// Frames rendered per pass; a read of any size is served in slices of this.
constexpr qsizetype kSliceFrames = 512;

} // namespace

double renderTone(std::span<float> samples, double phase, double frequency, double sampleRate)
{
    const double step = frequency * kTwoPi / sampleRate;
    for (float& sample : samples) {
        sample = static_cast<float>(std::sin(phase)) * kAmplitude;
        phase += step;
        if (phase > kTwoPi)
            phase -= kTwoPi;
    }
    return phase;
}

ChannelGains panGains(float pan)
{
    const float clamped = std::clamp(pan, -1.0f, 1.0f);
    return {std::min(1.0f, 1.0f - clamped), std::min(1.0f, 1.0f + clamped)};
}

ToneSource::ToneSource(double sampleRate, int channelCount, QObject* parent)
    : QIODevice(parent), m_sampleRate(sampleRate), m_channelCount(std::max(1, channelCount))
{
}

qint64 ToneSource::bytesAvailable() const
{
    // Endless: always a second's worth on offer.
    return static_cast<qint64>(m_sampleRate) * m_channelCount * qint64(sizeof(float)) + QIODevice::bytesAvailable();
}

qint64 ToneSource::readData(char* data, qint64 maxSize)
{
    const qint64 frameBytes = m_channelCount * qint64(sizeof(float));
    const qint64 frames = maxSize / frameBytes;
    // One consistent pitch and pan per read, as a render callback would take them.
    const double frequency = this->frequency();
    const ChannelGains gains = panGains(pan());

    float mono[kSliceFrames];
    float frame[2];
    qint64 done = 0;
    while (done < frames) {
        const qsizetype count = static_cast<qsizetype>(std::min<qint64>(kSliceFrames, frames - done));
        m_phase = renderTone(std::span<float>(mono, static_cast<size_t>(count)), m_phase, frequency, m_sampleRate);
        char* out = data + done * frameBytes;
        for (qsizetype i = 0; i < count; ++i) {
            if (m_channelCount == 1) {
                std::memcpy(out + i * frameBytes, &mono[i], sizeof(float));
                continue;
            }
            frame[0] = mono[i] * gains.left;
            frame[1] = mono[i] * gains.right;
            char* target = out + i * frameBytes;
            std::memcpy(target, frame, sizeof frame);
            // Channels past the first two (a surround device) stay silent.
            if (m_channelCount > 2)
                std::memset(target + sizeof frame, 0, static_cast<size_t>(frameBytes) - sizeof frame);
        }
        done += count;
    }
    return done * frameBytes;
}

qint64 ToneSource::writeData(const char*, qint64)
{
    return -1;
}

} // namespace rodad
