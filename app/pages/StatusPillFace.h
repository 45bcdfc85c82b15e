#pragma once

#include "app/pages/PaintedText.h"
#include "engine/RodadStatus.h"

#include <QSize>

class QPainter;

namespace rodad {

// A status pill drawn by the widget that holds it, looking as StatusPill does: the
// status symbol and a short text in the status colour on a tinted capsule.
class StatusPillFace {
public:
    StatusPillFace(RodadStatus status, const QString& text);

    RodadStatus status() const { return m_status; }
    QString text() const { return m_text.text(); }
    QSize size() const { return m_size; }
    // Distance from the top edge to the text baseline, for aligning neighbours.
    double baseline() const { return m_baseline; }
    void paint(QPainter& painter, const QPoint& topLeft) const;

private:
    RodadStatus m_status;
    PaintedText m_text;
    // Measured once, as StatusPill measures them.
    QSize m_size;
    double m_baseline;
};

} // namespace rodad
