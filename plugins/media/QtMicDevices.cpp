// This machine's microphone test devices: a GStreamer recorder and Qt Multimedia's player
// on the desktop's audio server.
#include "plugins/media/GstMicRecording.h"
#include "plugins/media/MediaParts.h"

#include "functional/audio/MicDevices.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace rodad {

namespace {

// A player that has not read the file's duration by then cannot play it (a busy machine
// can take seconds to open even a small file).
constexpr int kLoadGraceMilliseconds = 15000;

class QtMicPlayback final : public MicPlayback {
public:
    explicit QtMicPlayback(const QString& path)
    {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player, [this](qint64 duration) {
            if (duration <= 0 || m_durationKnown)
                return;
            m_durationKnown = true;
            m_load.stop();
            if (onDuration)
                onDuration(duration);
        });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player, [this] { failOnce(); });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia)
                                 failOnce();
                         });
        m_load.setSingleShot(true);
        QObject::connect(&m_load, &QTimer::timeout, &m_player, [this] { failOnce(); });
        m_player.setSource(QUrl::fromLocalFile(path));
    }

    ~QtMicPlayback() override
    {
        QObject::disconnect(&m_player, nullptr, nullptr, nullptr);
        m_load.stop();
        m_player.stop();
    }

    void play() override
    {
        m_player.play();
        if (!m_durationKnown)
            m_load.start(kLoadGraceMilliseconds);
    }

    void stop() override
    {
        m_load.stop();
        m_player.stop();
    }

private:
    void failOnce()
    {
        if (m_failed)
            return;
        m_failed = true;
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

class QtMicDevices final : public MicDevices {
public:
    QString inputName() const override
    {
        return QMediaDevices::defaultAudioInput().description();
    }

    std::unique_ptr<MicRecording> makeRecording(const QString& path) override
    {
        // Recording without any input crashes or hangs some back ends: never try.
        if (QMediaDevices::audioInputs().isEmpty())
            return nullptr;
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return nullptr;
        return makeGstMicRecording(device.id(), path);
    }

    std::unique_ptr<MicPlayback> makePlayback(const QString& path) override
    {
        // A failed recording can leave an empty file; there is nothing to play in it.
        const QFileInfo file(path);
        if (!file.isFile() || file.size() == 0)
            return nullptr;
        return std::make_unique<QtMicPlayback>(path);
    }
};

} // namespace

std::unique_ptr<MicDevices> makeQtMicDevices()
{
    return std::make_unique<QtMicDevices>();
}

} // namespace rodad
