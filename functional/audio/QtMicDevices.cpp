// This machine's microphone test devices: Qt Multimedia on the desktop's audio server.
#include "functional/audio/LevelProbe.h"
#include "functional/audio/MicDevices.h"

#include <QAudioInput>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QTimer>
#include <QUrl>

namespace rodad {

namespace {

// A recorder that has not written its file this long after it was told to stop is stuck.
constexpr int kFinishGraceMilliseconds = 3000;
// A player that has not read the file's duration by then cannot play it.
constexpr int kLoadGraceMilliseconds = 5000;

// Records through a capture session while a separate probe on the same device feeds the meter. A
// recording ends in one of two ways: stop(), called by the owner or by the time limit, asks the
// recorder to finish and waits for its stopped state; or failOnce() ends it on an error, an
// unexpected stop or a recorder that does not finish in time. Both set m_finished, which is what
// isRecording() watches.
class QtMicRecording final : public MicRecording {
public:
    QtMicRecording(const QAudioDevice& device, const QString& path) : m_input(device), m_probe(device)
    {
        // The session only links the input and the recorder; both belong to this object.
        m_session.setAudioInput(&m_input);
        m_session.setRecorder(&m_recorder);
        QMediaFormat format(QMediaFormat::Mpeg4Audio);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        m_recorder.setMediaFormat(format);
        m_recorder.setAudioSampleRate(44100);
        m_recorder.setAudioChannelCount(1);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(path));

        QObject::connect(&m_recorder, &QMediaRecorder::recorderStateChanged, &m_recorder,
                         [this](QMediaRecorder::RecorderState state) {
                             if (state == QMediaRecorder::StoppedState)
                                 finish();
                         });
        QObject::connect(&m_recorder, &QMediaRecorder::errorOccurred, &m_recorder, [this] { failOnce(); });
        m_limit.setSingleShot(true);
        // The time limit takes the same way as a stop from outside, so the file is completed alike
        // in both cases.
        QObject::connect(&m_limit, &QTimer::timeout, &m_recorder, [this] { stop(); });
        m_grace.setSingleShot(true);
        m_grace.setInterval(kFinishGraceMilliseconds);
        QObject::connect(&m_grace, &QTimer::timeout, &m_recorder, [this] { failOnce(); });
    }

    ~QtMicRecording() override
    {
        // Stopping below makes the recorder report; nothing of ours may answer any more.
        QObject::disconnect(&m_recorder, nullptr, nullptr, nullptr);
        // The timers are not covered by the disconnect above, which concerns only signals sent by
        // the recorder, so they are stopped one by one.
        m_limit.stop();
        m_grace.stop();
        m_probe.stop();
        m_recorder.stop();
    }

    bool start(int milliseconds) override
    {
        m_recorder.record();
        // An error signalled during record() finds m_started still false, so failOnce() does not
        // call onFailure and the caller learns of it from the return value alone.
        if (m_recorder.error() != QMediaRecorder::NoError)
            return false;
        m_started = true;
        // The result is not needed: without a working probe the readings stay at −160 and the
        // recording goes on.
        m_probe.start();
        m_limit.start(milliseconds);
        return true;
    }

    // Stays true after stop() until the recorder reports that it has stopped, so nobody starts to
    // play a file that is still being written.
    bool isRecording() const override { return m_started && !m_finished; }

    double averagePower() override { return m_probe.averagePower(); }

    void stop() override
    {
        m_limit.stop();
        m_probe.stop();
        // Nothing is left to stop before the start, after the end or while an earlier stop is
        // under way. This also lets onFailure call stop() without harm, since m_finished is set by
        // then.
        if (!m_started || m_finished || m_stopping)
            return;
        // Must be set before the recorder is stopped, because finish() takes a stop without it for
        // a lost input.
        m_stopping = true;
        m_recorder.stop();
        // The recorder may report its stop before the call returns; then finish() has already run
        // and there is nothing to wait for.
        if (!m_finished)
            m_grace.start();
    }

private:
    void finish()
    {
        // A stopped state that follows a failure changes nothing, as m_finished is already set.
        if (!m_started || m_finished)
            return;
        // Stopped before it was told to: the input went away under it.
        if (!m_stopping) {
            failOnce();
            return;
        }
        m_grace.stop();
        m_finished = true;
    }

    void failOnce()
    {
        // One fault can arrive as an error, a stopped state and a timeout; only the first is
        // passed on.
        if (m_failed)
            return;
        m_failed = true;
        // Set before onFailure runs, so that the owner sees a recording that is over if it asks
        // from the callback.
        m_finished = true;
        m_limit.stop();
        m_grace.stop();
        m_probe.stop();
        if (m_started && onFailure)
            onFailure();
    }

    // Destroyed bottom-up: the recorder and input go before the session they are set on.
    QMediaCaptureSession m_session;
    QAudioInput m_input;
    QMediaRecorder m_recorder;
    LevelProbe m_probe;
    QTimer m_limit;
    QTimer m_grace;
    // These flags only ever go from false to true, so an object serves for a single recording.
    bool m_started = false;
    bool m_stopping = false;
    bool m_finished = false;
    bool m_failed = false;
};

// Plays one file and reports its duration once, or its failure once. The end of playback is not
// reported; whoever needs it has to count from the duration.
class QtMicPlayback final : public MicPlayback {
public:
    explicit QtMicPlayback(const QString& path)
    {
        m_player.setAudioOutput(&m_output);
        // The duration can be 0 while the file is loading and may change again later; the first
        // positive value is the one that counts.
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player, [this](qint64 duration) {
            if (duration <= 0 || m_durationKnown)
                return;
            m_durationKnown = true;
            m_load.stop();
            if (onDuration)
                onDuration(duration);
        });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player, [this] { failOnce(); });
        // A file that cannot be decoded may show up as a status, as an error or as both;
        // failOnce() merges them.
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia)
                                 failOnce();
                         });
        m_load.setSingleShot(true);
        QObject::connect(&m_load, &QTimer::timeout, &m_player, [this] { failOnce(); });
        // Loading begins here, so the connections have to exist first or an early report would be
        // lost.
        m_player.setSource(QUrl::fromLocalFile(path));
    }

    ~QtMicPlayback() override
    {
        // Stopping the player can make it send signals, and the owner's callbacks must not run
        // during destruction.
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_load.stop();
        m_player.stop();
    }

    void play() override
    {
        m_player.play();
        // The duration may already be known from loading; only otherwise is there something to
        // time out.
        if (!m_durationKnown)
            m_load.start(kLoadGraceMilliseconds);
    }

    void stop() override
    {
        // Without this, a player stopped while loading would be reported as failed when the time
        // is up.
        m_load.stop();
        m_player.stop();
    }

private:
    void failOnce()
    {
        if (m_failed)
            return;
        m_failed = true;
        // Everything is at rest before onFailure is called, so the owner may call stop() again
        // from there.
        m_load.stop();
        m_player.stop();
        if (onFailure)
            onFailure();
    }

    QMediaPlayer m_player;
    QAudioOutput m_output;
    QTimer m_load;
    bool m_durationKnown = false;
    bool m_failed = false;
};

// Keeps no device: the system's default is asked for on every call, so a recording uses the input
// that is the default at that moment, even if the name was read earlier.
class QtMicDevices final : public MicDevices {
public:
    QString inputName() const override
    {
        // A null device has an empty description, which is how the absence of an input is told.
        return QMediaDevices::defaultAudioInput().description();
    }

    std::unique_ptr<MicRecording> makeRecording(const QString& path) override
    {
        // Recording without any input crashes or hangs some back ends: never try.
        if (QMediaDevices::audioInputs().isEmpty())
            return nullptr;
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        // There can be inputs without one of them being the default.
        if (device.isNull())
            return nullptr;
        return std::make_unique<QtMicRecording>(device, path);
    }

    std::unique_ptr<MicPlayback> makePlayback(const QString& path) override
    {
        // A failed recording can leave an empty file; there is nothing to play in it.
        const QFileInfo file(path);
        // isFile() is also false for a path that does not exist, so a recording that wrote nothing
        // ends here too.
        if (!file.isFile() || file.size() == 0)
            return nullptr;
        return std::make_unique<QtMicPlayback>(path);
    }
};

// Two event-loop timers, each with the one action it was last given; a new start replaces both the
// action and the time left.
class QtMicClock final : public MicClock {
public:
    QtMicClock()
    {
        m_after.setSingleShot(true);
        // The empty check matters because calling an empty std::function throws.
        QObject::connect(&m_repeating, &QTimer::timeout, &m_repeating, [this] {
            if (m_repeatingAction)
                m_repeatingAction();
        });
        QObject::connect(&m_after, &QTimer::timeout, &m_after, [this] {
            if (m_afterAction)
                m_afterAction();
        });
    }

    void startRepeating(int milliseconds, std::function<void()> action) override
    {
        m_repeatingAction = std::move(action);
        m_repeating.start(milliseconds);
    }

    void stopRepeating() override { m_repeating.stop(); }

    void after(int milliseconds, std::function<void()> action) override
    {
        m_afterAction = std::move(action);
        // Starting again while a delay is running drops the earlier one, so the latest duration
        // decides when playback ends.
        m_after.start(milliseconds);
    }

private:
    QTimer m_repeating;
    QTimer m_after;
    std::function<void()> m_repeatingAction;
    std::function<void()> m_afterAction;
};

} // namespace

// Making this opens no audio device; that happens when a recording or a playback is made.
std::unique_ptr<MicDevices> makeQtMicDevices()
{
    return std::make_unique<QtMicDevices>();
}

// The timers belong to the thread that calls this, which needs a running event loop for them to
// fire.
std::unique_ptr<MicClock> makeQtMicClock()
{
    return std::make_unique<QtMicClock>();
}

} // namespace rodad
