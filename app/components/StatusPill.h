#pragma once

#include "app/components/TextBlock.h"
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

    RodadStatus status() const { return m_status; }
    QString text() const { return m_text; }
    // Distance from the top edge to the text baseline, for aligning neighbours.
    double baseline() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double kHorizontalPadding = 10;
    static constexpr double kVerticalPadding = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RodadStatus m_status;
    QString m_text;
    // Shaped once for its size and every paint.
    TextBlock m_label;
    mutable QSize m_hint;
};

} // namespace rodad
