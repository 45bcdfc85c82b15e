#pragma once

#include "app/components/TextBlock.h"
#include "engine/RodadStatus.h"

#include <QSize>

class QPainter;

namespace rodad {

// A status pill: the status symbol and a short text in the status colour on a tinted
// capsule, measured once and drawn by whatever holds it (StatusPill, or a painted row).
class StatusPillFace {
public:
    StatusPillFace(RodadStatus status, const QString& text);

    RodadStatus status() const { return m_status; }
    QString text() const { return m_text.text(); }
    QSize size() const { return m_size; }
    // Distance from the top edge to the text baseline, for aligning neighbours.
    double baseline() const { return m_baseline; }
    void paint(QPainter& painter, const QPoint& topLeft) const;

    static constexpr double kHorizontalPadding = 10;
    static constexpr double kVerticalPadding = 4;

private:
    RodadStatus m_status;
    TextBlock m_text;
    // Measured once, as StatusPill measures them.
    QSize m_size;
    double m_baseline;
};

} // namespace rodad
