#pragma once

#include <QIODevice>

#include <atomic>
#include <span>

namespace rodad {

// Fills samples with a sine of amplitude 0.25 (about −12 dBFS) starting at phase, and
// returns the phase after the last sample: radians, kept in 0…2π by subtracting 2π once
// per step, so a tone stays continuous across calls and across pitch changes.
double renderTone(std::span<float> samples, double phase, double frequency, double sampleRate);

// Gains of the left and right channel for a pan of −1 (left only) … 0 (both) … +1 (right only).
struct ChannelGains {
    float left;
    float right;
};
ChannelGains panGains(float pan);

// An endless sequential device of interleaved 32-bit float frames that an audio sink
// pulls from. The mono tone is spread over the channels by the pan; frequency and pan
// are atomics, so the main thread changes them while the sink reads without a lock.
// Open it unbuffered: reads then hand out whole frames straight from the renderer.
class ToneSource : public QIODevice {
    Q_OBJECT
public:
    ToneSource(double sampleRate, int channelCount, QObject* parent = nullptr);

    void setFrequency(double hertz) { m_frequency.store(hertz, std::memory_order_relaxed); }
    double frequency() const { return m_frequency.load(std::memory_order_relaxed); }
    void setPan(float pan) { m_pan.store(pan, std::memory_order_relaxed); }
    float pan() const { return m_pan.load(std::memory_order_relaxed); }
    double sampleRate() const { return m_sampleRate; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    const double m_sampleRate;
    const int m_channelCount;
    double m_phase = 0;   // touched only by the reading side once the sink runs
    std::atomic<double> m_frequency{440};
    std::atomic<float> m_pan{0};
    static_assert(std::atomic<double>::is_always_lock_free);
    static_assert(std::atomic<float>::is_always_lock_free);
};

} // namespace rodad
