#include "SignalAnalysis.h"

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
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double at = double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings > 1)
        stats.frequency = rate * double(crossings - 1) / (last - first);
    return stats;
}

std::vector<double> windowRms(const std::vector<float>& samples, size_t window)
{
    std::vector<double> result;
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += double(samples[i]) * samples[i];
        result.push_back(std::sqrt(sum / double(window)));
    }
    return result;
}
