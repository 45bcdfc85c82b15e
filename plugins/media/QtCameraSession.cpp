// The camera test's session on this machine: Qt Multimedia on the V4L2 cameras.
#include "functional/camera/CameraSession.h"
#include "plugins/media/MediaParts.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMetaObject>
#include <QVideoWidget>

namespace rodad {

namespace {

class QtCameraSession final : public CameraSession {
public:
    // Stops the camera directly: a call queued by stop() would be dropped when the camera is
    // destroyed. The session lets go of the camera before the members are torn down.
    ~QtCameraSession() override
    {
        if (m_camera)
            m_camera->stop();
        m_session.setCamera(nullptr);
    }

    std::optional<QString> defaultCamera() override
    {
        if (QMediaDevices::videoInputs().isEmpty())
            return std::nullopt;
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return std::nullopt;
        // attachDefaultCamera() opens this remembered device instead of asking again, so it
        // returns false until a call here has found a camera.
        m_device = device;
        return device.description();
    }

    bool attachDefaultCamera() override
    {
        if (m_device.isNull())
            return false;
        auto camera = std::make_unique<QCamera>(m_device);
        if (camera->error() != QCamera::NoError)
            return false;
        m_session.setCamera(camera.get());
        // On a refusal the local pointer destroys the camera and m_camera stays as it was.
        if (m_session.camera() != camera.get())
            return false;
        // The camera is also the context object, so the connection ends with it and the lambda
        // can't outlive the session object it captures.
        QObject::connect(camera.get(), &QCamera::errorOccurred, camera.get(), [this](QCamera::Error error) {
            if (error != QCamera::NoError && onFailure)
                onFailure();
        });
        m_camera = std::move(camera);
        return true;
    }

    // Queued on the event loop, so each runs after everything asked before it and the
    // caller never waits for the device.
    void start() override
    {
        if (m_camera)
            QMetaObject::invokeMethod(m_camera.get(), &QCamera::start, Qt::QueuedConnection);
    }

    void stop() override
    {
        if (m_camera)
            QMetaObject::invokeMethod(m_camera.get(), &QCamera::stop, Qt::QueuedConnection);
    }

    QWidget* makePreview() override
    {
        // Made without a parent, and setVideoOutput() takes no ownership, so the widget is the
        // caller's to place and delete.
        auto* video = new QVideoWidget;
        video->setAspectRatioMode(Qt::KeepAspectRatio);
        m_session.setVideoOutput(video);
        return video;
    }

private:
    QMediaCaptureSession m_session;
    QCameraDevice m_device;
    std::unique_ptr<QCamera> m_camera;
};

} // namespace

std::unique_ptr<CameraSession> makeQtCameraSession()
{
    return std::make_unique<QtCameraSession>();
}

} // namespace rodad
