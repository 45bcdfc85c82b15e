#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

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
    // A new widget showing the session's live picture, owned by the caller; null for a
    // session without pictures.
    virtual QWidget* makePreview() = 0;

    // Called when the camera fails after it was attached (busy, unplugged).
    std::function<void()> onFailure;
};

} // namespace rodad
