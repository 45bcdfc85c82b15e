#pragma once

namespace rodad {

// A steady sine on the default audio output, panned between the two speakers; changing
// the pan or the pitch while it plays never restarts the stream. Deleting it silences it.
class TonePlayer {
public:
    virtual ~TonePlayer() = default;

    virtual double sampleRate() const = 0;
    virtual double frequency() const = 0;
    virtual void setFrequency(double hertz) = 0;

    // Sets the pan (−1 left only, 0 both, +1 right only) and starts the stream when it is
    // not running; a stream that cannot start is ignored.
    virtual void play(float pan) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // How many times the stream was started: a pan or pitch change must leave it alone.
    virtual int streamsStarted() const = 0;
};

} // namespace rodad
