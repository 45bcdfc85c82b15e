#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace rodad {

class CameraSession;

// Shows the default camera's live picture: configures the session once with the camera,
// then starts and stops it. No camera, or one that cannot be attached, is missing; a
// camera that fails once running stays running, marked as failed until it is started
// again. Without a session (the media module did not load) the test is unavailable.
class CameraTester : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, running, denied, missing, unavailable };

    explicit CameraTester(QObject* parent = nullptr);
    explicit CameraTester(std::unique_ptr<CameraSession> session, QObject* parent = nullptr);
    ~CameraTester() override;

    Phase phase() const { return m_phase; }
    QString deviceName() const { return m_deviceName; }
    bool isConfigured() const { return m_configured; }
    // The running camera stopped giving pictures (busy in another program, unplugged).
    bool hasFailed() const { return m_failed; }
    // Only while the phase is not unavailable.
    CameraSession& session() const { return *m_session; }

    // The answer of the permission request, from any thread; handled on the tester's thread.
    void permissionResult(bool granted);
    void start();
    void stop();

signals:
    void changed();

private:
    void setPhase(Phase phase);

    std::unique_ptr<CameraSession> m_session;
    Phase m_phase = Phase::idle;
    QString m_deviceName;
    bool m_configured = false;
    bool m_failed = false;
};

} // namespace rodad
