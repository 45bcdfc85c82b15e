/*
 * Draws twelve spokes around the centre and moves the darkest one on by a step at each timer tick.
 * Showing the widget starts the timer and hiding it stops it, so a hidden spinner causes no
 * wake-ups; the step is kept, and the animation resumes where it stopped.
 */
#include "app/components/ProgressSpinner.h"

#include "app/brand/SystemColors.h"

#include <QPainter>
#include <QTimerEvent>

namespace rodad {

namespace {
constexpr int kSpokes = 12;
} // namespace

ProgressSpinner::ProgressSpinner(int side, QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("In corso"));
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The leading spoke is darkest; the others fade behind it.
        const int age = (m_step - spoke + kSpokes) % kSpokes;
        // At step 2, spoke 2 has age 0 and opacity 0.75, while spoke 3 has age 11 and opacity
        // 0.145, the faintest. Adding kSpokes before the remainder keeps the age from going
        // negative.
        painter.setPen(QPen(primaryColor(palette(), 0.75 - 0.055 * age), side * 0.09, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -side * 0.24), QPointF(0, -side * 0.44));
        painter.rotate(360.0 / kSpokes);
    }
}

void ProgressSpinner::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % kSpokes;
    update();
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    // One step every 80 ms makes a full turn in 12 × 80 = 960 ms.
    m_timer.start(80, this);
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

} // namespace rodad
