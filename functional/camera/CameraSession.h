#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMediaCaptureSession;

namespace rodad {

// The capture session of the camera test and the default camera behind it.
class CameraSession {
public:
    virtual ~CameraSession() = default;
    // The default camera's name; none when the machine has no camera.
    virtual std::optional<QString> defaultCamera() = 0;
    // Makes the input on the default camera and adds it to the session; false when
    // either step fails.
    virtual bool attachDefaultCamera() = 0;
    // Queued: they never block the caller and run in the order asked.
    virtual void start() = 0;
    virtual void stop() = 0;
    // The session the preview shows; null for a session without pictures.
    virtual QMediaCaptureSession* captureSession() = 0;

    // Called when the camera fails after it was attached (busy, unplugged).
    std::function<void()> onFailure;
};

std::unique_ptr<CameraSession> makeQtCameraSession();

} // namespace rodad
