#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A PulseAudio server of the test's own: a null output "out" (its monitor hears the
// speakers), a null sink "mic_feed" and a virtual source "mic" on mic_feed's monitor as
// the default input. Its runtime folder and home are private; the process only talks to
// it through PULSE_SERVER.
class PrivateAudioServer {
public:
    PrivateAudioServer();
    ~PrivateAudioServer();

    // Starts the server and points this process at it; false with the reason when it
    // cannot start. Must run before Qt Multimedia first asks for devices.
    bool start(QString* error);
    void stop();
    bool isRunning() const;
    // Why the last start failed.
    QString startError() const { return m_startError; }

    // Listens to the speakers: records their monitor while a silent stream keeps the
    // output running, so silence is heard as samples, not as no data. False when the
    // recorder or the carrier cannot start.
    bool startListening();
    // The next stretch of the given length that the monitor delivers (interleaved stereo
    // float at 48000 Hz), while the event loop runs; shorter only when it stalls for 30 s.
    std::vector<float> listen(int milliseconds);
    void stopListening();

    // Plays a mono float tone (48000 Hz) into the microphone's feed until stopFeed().
    void feedMicrophone(double frequency, double amplitude, double seconds);
    void stopFeed();

    // Takes the virtual input "mic" away (as an unplugged microphone) and puts it back as
    // the default input; false when pactl refuses.
    bool unloadInput();
    bool reloadInput();
    // Keeps the input listed but silent in the strongest sense: it delivers no samples.
    bool suspendInput(bool suspended);

    static constexpr int kMonitorRate = 48000;

private:
    bool launch(QString* error);
    bool runPactl(const QStringList& arguments, QString* error) const;

    QTemporaryDir m_root;
    QString m_startError;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_carrier;
    std::unique_ptr<QProcess> m_recording;
    std::unique_ptr<QProcess> m_feed;
    QString m_socket;
};

// The server the device tests share; started by the test environment.
PrivateAudioServer& audioServer();
