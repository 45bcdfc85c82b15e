// This machine's microphone test devices on the desktop's audio server: its inputs as Qt
// Multimedia lists them, a GStreamer recorder and a GStreamer player.
#include "plugins/media/GstMicPlayback.h"
#include "plugins/media/GstMicRecording.h"
#include "plugins/media/MediaFramework.h"
#include "plugins/media/MediaParts.h"

#include "functional/audio/MicDevices.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>

namespace rodad {

namespace {

class QtMicDevices final : public MicDevices {
public:
    QtMicDevices() { startMediaFramework(); }

    void whenReady(QObject* context, std::function<void()> ready) override
    {
        // A failed set-up is ready too: the recorder then cannot be made, and the test says so.
        whenMediaFrameworkReady(context, [ready = std::move(ready)](bool) { ready(); });
    }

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
        return makeGstMicPlayback(path);
    }
};

} // namespace

std::unique_ptr<MicDevices> makeQtMicDevices()
{
    return std::make_unique<QtMicDevices>();
}

} // namespace rodad
