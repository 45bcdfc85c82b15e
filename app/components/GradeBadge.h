#pragma once

#include "engine/Grading.h"

#include <QWidget>

namespace rodad {

// The grade letter in white on the brand gradient, or a white lock on red when the
// Mac cannot be sold; its accessible name is the grade's title.
class GradeBadge : public QWidget {
    Q_OBJECT
public:
    GradeBadge(Grade grade, double size, QWidget* parent = nullptr);

    Grade grade() const { return m_grade; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Grade m_grade;
    double m_size;
};

} // namespace rodad
