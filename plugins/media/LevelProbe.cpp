/*
 * Computes average power in dBFS, either for one block directly or through a meter that adds up
 * squares between readings. A reading converts the pending sum and clears it, while the total
 * sample count keeps growing. One mutex guards all the meter's state, so blocks can be added on
 * one thread and read on another.
 */
#include "plugins/media/LevelProbe.h"

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {

constexpr double kSilenceDb = -160;
constexpr double kFullScale = 32768.0;

double sumOfSquares(std::span<const qint16> samples)
{
    double sum = 0;
    for (const qint16 sample : samples) {
        const double value = sample / kFullScale;
        sum += value * value;
    }
    return sum;
}

double dbfs(double sum, qint64 count)
{
    const double meanSquare = count > 0 ? sum / static_cast<double>(count) : 0;
    if (meanSquare <= 0)
        return kSilenceDb;
    // Samples all at ±16384 have a mean square of 0.25, which gives about −6 dB.
    return std::max(kSilenceDb, 10 * std::log10(meanSquare));
}

} // namespace

double averagePowerDbfs(std::span<const qint16> samples)
{
    return dbfs(sumOfSquares(samples), static_cast<qint64>(samples.size()));
}

void LevelProbe::add(std::span<const qint16> samples)
{
    // Summed before the lock is taken, so a long block doesn't hold up a reader.
    const double sum = sumOfSquares(samples);
    const std::lock_guard lock(m_mutex);
    m_sumOfSquares += sum;
    m_pending += static_cast<qint64>(samples.size());
    m_total += static_cast<qint64>(samples.size());
}

double LevelProbe::averagePower()
{
    const std::lock_guard lock(m_mutex);
    if (m_pending == 0)
        return m_last;
    m_last = dbfs(m_sumOfSquares, m_pending);
    m_sumOfSquares = 0;
    m_pending = 0;
    return m_last;
}

qint64 LevelProbe::samples() const
{
    const std::lock_guard lock(m_mutex);
    return m_total;
}

} // namespace rodad
