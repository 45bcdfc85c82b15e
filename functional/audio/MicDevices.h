#pragma once

#include <QString>

class QObject;

#include <functional>
#include <memory>

namespace rodad {

// One recording into a file, with a meter of the input.
class MicRecording {
public:
    virtual ~MicRecording() = default;
    // Starts recording for the given time, after which it stops by itself; false when
    // the recorder refuses to start.
    virtual bool start(int milliseconds) = 0;
    // True from the start until the file is complete (or the recording has failed).
    virtual bool isRecording() const = 0;
    // Average power of the input since the previous reading, in dBFS (−160 for silence).
    virtual double averagePower() = 0;
    virtual void stop() = 0;

    // Called when a started recording fails on the way (device lost, write error).
    std::function<void()> onFailure;
};

// Playback of a finished recording.
class MicPlayback {
public:
    virtual ~MicPlayback() = default;
    virtual void play() = 0;
    virtual void stop() = 0;

    // Called once, when the file's duration is known.
    std::function<void(qint64 milliseconds)> onDuration;
    // Called when the file cannot be played after all.
    std::function<void()> onFailure;
};

// What the microphone test needs of the machine: the default input's name, a recorder
// and a player. Each factory answers null when it cannot make one.
class MicDevices {
public:
    virtual ~MicDevices() = default;
    // Calls ready on context's thread once a recorder can be made without waiting (the
    // media framework is set up off the main thread); never once context is gone.
    virtual void whenReady(QObject* context, std::function<void()> ready)
    {
        (void)context;
        ready();
    }
    // The default input's name; empty when there is no input.
    virtual QString inputName() const = 0;
    virtual std::unique_ptr<MicRecording> makeRecording(const QString& path) = 0;
    virtual std::unique_ptr<MicPlayback> makePlayback(const QString& path) = 0;
};

// The two timers of the test: the repeating meter and the end of playback. Callbacks
// die with the clock, so a tester that is gone is never called.
class MicClock {
public:
    virtual ~MicClock() = default;
    virtual void startRepeating(int milliseconds, std::function<void()> action) = 0;
    virtual void stopRepeating() = 0;
    virtual void after(int milliseconds, std::function<void()> action) = 0;
};

std::unique_ptr<MicClock> makeQtMicClock();

} // namespace rodad
