#pragma once

#include <QtGlobal>

#include <mutex>
#include <span>

namespace rodad {

// Average power of 16-bit samples in dBFS (a full-scale square wave is 0); −160 for
// silence or no samples.
double averagePowerDbfs(std::span<const qint16> samples);

// The meter of one recording: the recording's own thread hands it every block of
// samples it writes, the meter timer reads the average power of what arrived since the
// previous reading. Each recording has a new probe, so nothing of an earlier one counts.
class LevelProbe {
public:
    // Any thread.
    void add(std::span<const qint16> samples);
    // dBFS of the samples since the previous reading; the previous value when none came.
    double averagePower();
    // Samples added so far.
    qint64 samples() const;

private:
    mutable std::mutex m_mutex;
    double m_sumOfSquares = 0;
    qint64 m_pending = 0;
    qint64 m_total = 0;
    double m_last = -160;
};

} // namespace rodad
