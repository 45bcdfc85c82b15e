#pragma once

#include <cstddef>
#include <vector>

// Measurements of a recorded stereo signal (interleaved float frames).
struct ChannelStats {
    double peak = 0;        // largest magnitude
    double frequency = 0;   // from the median distance of upward zero crossings; 0 without a tone
};

std::vector<float> channelOf(const std::vector<float>& frames, int channel, size_t from = 0, size_t to = 0);
ChannelStats measure(const std::vector<float>& samples, int rate);
