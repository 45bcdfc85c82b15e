#pragma once

#include "app/components/StatusPillFace.h"
#include "engine/RodadStatus.h"

#include <QString>
#include <QWidget>

namespace rodad {

// A status symbol and a short text in the status colour, on a tinted capsule; it keeps
// its natural size.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    StatusPill(RodadStatus status, const QString& text, QWidget* parent = nullptr);

    RodadStatus status() const { return m_face.status(); }
    QString text() const { return m_face.text(); }
    // Distance from the top edge to the text baseline, for aligning neighbours.
    double baseline() const { return m_face.baseline(); }

    QSize sizeHint() const override { return m_face.size(); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double kHorizontalPadding = StatusPillFace::kHorizontalPadding;
    static constexpr double kVerticalPadding = StatusPillFace::kVerticalPadding;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusPillFace m_face;
};

} // namespace rodad
