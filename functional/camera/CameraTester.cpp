/*
 * Drives a CameraSession through its phases and reports each change with changed(). A permission
 * answer is queued to the tester's thread, where it leads to start() or to the denied phase. The
 * first successful start() attaches the camera; later ones only restart the configured session.
 */
#include "functional/camera/CameraTester.h"

#include "functional/camera/CameraSession.h"
#include "functional/media/MediaModule.h"

#include <QMetaObject>
#include <QPointer>

namespace rodad {

CameraTester::CameraTester(QObject* parent) : CameraTester(makeMediaCameraSession(), parent)
{
}

CameraTester::CameraTester(std::unique_ptr<CameraSession> session, QObject* parent)
    : QObject(parent), m_session(std::move(session))
{
    if (!m_session) {
        m_phase = Phase::unavailable;
        return;
    }
    m_session->onFailure = [this] {
        // The camera was found and attached, so it is not missing: the test stays
        // running and says the picture is gone.
        m_session->stop();
        m_failed = true;
        emit changed();
    };
}

CameraTester::~CameraTester()
{
    // The callback captures this, so it is cleared before the members go.
    if (m_session)
        m_session->onFailure = nullptr;
}

void CameraTester::permissionResult(bool granted)
{
    QPointer<CameraTester> tester(this);
    QMetaObject::invokeMethod(this, [tester, granted] {
        if (!tester || !tester->m_session)
            return;
        if (granted)
            tester->start();
        else
            tester->setPhase(Phase::denied);
    }, Qt::QueuedConnection);
}

void CameraTester::start()
{
    if (!m_session)
        return;
    if (m_configured) {
        // Cleared before setPhase() signals, so listeners no longer see the old failure.
        m_failed = false;
        m_session->start();
        setPhase(Phase::running);
        return;
    }
    const std::optional<QString> name = m_session->defaultCamera();
    // Without a camera no attach is tried. m_configured stays false on either failure, so the next
    // start() looks again.
    if (!name || !m_session->attachDefaultCamera()) {
        setPhase(Phase::missing);
        return;
    }
    m_deviceName = *name;
    m_configured = true;
    m_session->start();
    setPhase(Phase::running);
}

void CameraTester::stop()
{
    if (m_session)
        m_session->stop();
}

void CameraTester::setPhase(Phase phase)
{
    m_phase = phase;
    emit changed();
}

} // namespace rodad
