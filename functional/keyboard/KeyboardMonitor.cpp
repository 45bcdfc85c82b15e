#include "functional/keyboard/KeyboardMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace rodad {

KeyboardMonitor::KeyboardMonitor(std::function<void(const QKeyEvent&)> onKeyPress, QObject* parent)
    : QObject(parent), m_onKeyPress(std::move(onKeyPress))
{
}

KeyboardMonitor::~KeyboardMonitor()
{
    stop();
}

void KeyboardMonitor::start()
{
    if (m_started || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_started = true;
}

void KeyboardMonitor::stop()
{
    if (!m_started)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_started = false;
}

bool KeyboardMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (m_onKeyPress)
            m_onKeyPress(static_cast<const QKeyEvent&>(*event));
        event->accept();
        return true;
    case QEvent::KeyRelease:
        event->accept();
        return true;
    case QEvent::ShortcutOverride:
        // Accepted, the override tells the shortcut map that the key is taken, so no
        // shortcut fires; the key press that follows is swallowed above.
        event->accept();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace rodad
