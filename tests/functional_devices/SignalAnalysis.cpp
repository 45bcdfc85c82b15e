#include "SignalAnalysis.h"

#include <algorithm>
#include <cmath>

std::vector<float> channelOf(const std::vector<float>& frames, int channel, size_t from, size_t to)
{
    const size_t count = frames.size() / 2;
    if (to == 0 || to > count)
        to = count;
    std::vector<float> samples;
    for (size_t i = from; i < to; ++i)
        samples.push_back(frames[2 * i + static_cast<size_t>(channel)]);
    return samples;
}

ChannelStats measure(const std::vector<float>& samples, int rate)
{
    ChannelStats stats;
    for (const float sample : samples)
        stats.peak = std::max(stats.peak, double(std::abs(sample)));
    // Crossings are counted only on a real tone, not on dither around zero.
    if (stats.peak < 0.01)
        return stats;
    std::vector<double> periods;
    double previous = -1;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at = double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (previous >= 0)
                periods.push_back(at - previous);
            previous = at;
        }
    }
    // The median period: a gap from an underrun of the server stretches one period only.
    if (!periods.empty()) {
        auto middle = periods.begin() + static_cast<std::ptrdiff_t>(periods.size() / 2);
        std::nth_element(periods.begin(), middle, periods.end());
        stats.frequency = rate / *middle;
    }
    return stats;
}
