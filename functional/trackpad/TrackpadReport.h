#pragma once

namespace rodad {

// What the trackpad test has seen so far. The empty report (all defaults) is where a
// fresh canvas starts.
struct TrackpadReport {
    double coverage = 0;         // covered cells ÷ 112
    bool click = false;          // primary click
    bool secondaryClick = false;
    bool scroll = false;         // a scroll that moved
    bool pinch = false;          // magnification gesture
    bool forceClick = false;     // pressure of stage 2 or more

    bool operator==(const TrackpadReport&) const = default;
};

} // namespace rodad
