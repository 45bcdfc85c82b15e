/*
 * Paints text for a host widget until the mouse reaches it, then puts a selectable label in the
 * same rectangle. The host calls setGeometry() from its layout and paint() from its paint event,
 * while an event filter on the host watches the mouse. Once the label exists paint() does nothing,
 * and mouse events that still arrive at the host inside a press are passed on to the label.
 */
#include "app/pages/SelectableText.h"

#include "app/pages/PageLabels.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace rodad {

SelectableText::SelectableText(const QString& text, const QFont& font, QWidget* host)
    : QObject(host), m_host(host), m_text(text, font)
{
    // Without tracking, Qt reports moves only while a button is held, and hovering would not bring
    // up the label.
    host->setMouseTracking(true);
    host->installEventFilter(this);
}

void SelectableText::setGeometry(const QRect& rect)
{
    m_rect = rect;
    if (m_label)
        m_label->setGeometry(rect);
}

void SelectableText::paint(QPainter& painter) const
{
    // The label now draws the same text at the same place; painting here too would double it.
    if (m_label)
        return;
    // In the text colour of the host, as its label would draw it.
    painter.setPen(m_host->palette().color(m_host->isEnabled() ? QPalette::Normal : QPalette::Disabled,
                                           QPalette::WindowText));
    m_text.draw(painter, m_rect.topLeft(), m_rect.width());
}

QLabel* SelectableText::makeLabel()
{
    // Made once and then reused. It is a child of the host, and a child added to a widget that is
    // already visible stays hidden until show().
    if (!m_label) {
        m_label = styledLabel(m_text.text(), m_text.font(), m_host);
        m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_label->setGeometry(m_rect);
        m_label->show();
    }
    return m_label;
}

// Passes a host mouse event on in the label's coordinates: a point at (50, 12) in the host with
// the label at (40, 10) becomes (10, 2). Scene and global positions stay as they were. The label
// must exist.
void SelectableText::forward(QMouseEvent* event)
{
    QMouseEvent moved(event->type(), event->position() - m_label->pos(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                      event->pointingDevice());
    QCoreApplication::sendEvent(m_label, &moved);
}

bool SelectableText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_host)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Qt keeps sending a drag to the widget that took the press, here the host. All moves go
        // on to the label, even outside the rectangle, so a selection can run past the edge.
        if (m_pressed) {
            forward(mouse);
            return true;
        }
        if (m_rect.contains(mouse->position().toPoint()))
            makeLabel();
        // A plain hover is not consumed, so the host still gets its own move event.
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // While one button is held, a second press belongs to the same gesture and is forwarded
        // wherever it lands.
        if (!m_pressed && !m_rect.contains(mouse->position().toPoint()))
            return false;
        makeLabel();
        forward(mouse);
        m_pressed = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        forward(mouse);
        // Releasing left while right is still down leaves buttons() non-empty, so forwarding goes
        // on until the last button is up.
        m_pressed = mouse->buttons() != Qt::NoButton;
        return true;
    }
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        if (!m_rect.contains(menu->pos()))
            return false;
        // makeLabel() in this expression also guarantees that m_label is set for the sendEvent()
        // below.
        QContextMenuEvent moved(menu->reason(), menu->pos() - makeLabel()->pos(), menu->globalPos(), menu->modifiers());
        QCoreApplication::sendEvent(m_label, &moved);
        return true;
    }
    default:
        return false;
    }
}

} // namespace rodad
