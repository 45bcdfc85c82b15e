/*
 * Wraps a StatusPillFace, which does the measuring and drawing, in a widget that adds an
 * accessible name and a fixed size policy.
 */
#include "app/components/StatusPill.h"

#include "engine/Formatting.h"

#include <QPainter>

namespace rodad {

StatusPill::StatusPill(RodadStatus status, const QString& text, QWidget* parent)
    : QWidget(parent), m_face(status, text)
{
    setAccessibleName(withoutBidiControls(text));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_face.paint(painter, QPoint(0, 0));
}

} // namespace rodad
