/*
 * Feeds Qt's input events to the canvas model and paints the model's covered cells under a grid.
 * Pointer events return the newly covered cell, if there is one, and only its rectangle is
 * scheduled for repainting. The gesture flags change nothing in the picture, so those events reach
 * the outside through the model's callback alone.
 */
#include "functional/trackpad/TrackpadCanvasView.h"

#include "app/brand/SystemColors.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace rodad {

namespace {

constexpr double kCornerRadius = 10;
constexpr double kCellInset = 1;
constexpr double kCoveredOpacity = 0.55;
constexpr double kGridLineWidth = 0.5;

} // namespace

TrackpadCanvasView::TrackpadCanvasView(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and a plain sweep would cover
    // nothing.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent() must fill every pixel of the dirty area,
    // corners included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The width follows the layout; the height is left to whoever places the canvas.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Area di prova del trackpad"));
}

bool TrackpadCanvasView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        // Other native gestures are accepted too but leave the report alone.
        if (static_cast<QNativeGestureEvent*>(event)->gestureType() == Qt::ZoomNativeGesture)
            m_model.magnify();
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Only the left button covers a cell; the right one just sets its flag, and other buttons are
// swallowed without effect.
void TrackpadCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        repaintCell(m_model.primaryPress(event->position(), size()));
    else if (event->button() == Qt::RightButton)
        m_model.secondaryPress();
    event->accept();
}

void TrackpadCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    repaintCell(m_model.track(event->position(), size()));
    event->accept();
}

void TrackpadCanvasView::wheelEvent(QWheelEvent* event)
{
    // Touchpads give pixels; wheels (and touchpads on some systems) only angles.
    const QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) : QPointF(event->pixelDelta());
    m_model.scroll(delta.x(), delta.y());
    event->accept();
}

// Cell edges are often fractional, so the rectangle is widened to whole pixels: on a canvas 1000
// wide, cell 1 spans 71.43 to 142.86 and pixels 71 to 143 are repainted. An empty cell means
// nothing new to draw.
void TrackpadCanvasView::repaintCell(std::optional<int> cell)
{
    if (cell)
        update(TrackpadCanvasModel::cellRect(*cell, size()).toAlignedRect());
}

void TrackpadCanvasView::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Outside the rounded corners: the background the canvas sits on.
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(shape);
    // Intersected with the rounded path; the default operation would replace it and let the fills
    // spill into the corners.
    painter.setClipRect(event->rect(), Qt::IntersectClip);
    painter.fillRect(rect(), palette().color(QPalette::Base));

    QColor covered = palette().color(QPalette::Highlight);
    // The colour is translucent, so it relies on the base fill above; painted over its own earlier
    // result it would grow darker.
    covered.setAlphaF(kCoveredOpacity);
    const QRectF dirty(event->rect());
    for (int cell = 0; cell < TrackpadCanvasModel::cellCount; ++cell) {
        if (!m_model.isCovered(cell))
            continue;
        const QRectF cellRect = TrackpadCanvasModel::cellRect(cell, size());
        // Cells outside the dirty area are skipped, so a sweep usually fills just a few cells per
        // repaint.
        if (cellRect.intersects(dirty))
            painter.fillRect(cellRect.adjusted(kCellInset, kCellInset, -kCellInset, -kCellInset), covered);
    }

    // Inner lines only: the rounded edge is the canvas's border.
    const double w = width();
    const double h = height();
    const double cellWidth = w / TrackpadCanvasModel::columns;
    const double cellHeight = h / TrackpadCanvasModel::rows;
    QPainterPath grid;
    // Starting at 1 leaves out the outer edges: 13 vertical lines here and 7 horizontal ones
    // below.
    for (int i = 1; i < TrackpadCanvasModel::columns; ++i) {
        grid.moveTo(i * cellWidth, 0);
        grid.lineTo(i * cellWidth, h);
    }
    for (int j = 1; j < TrackpadCanvasModel::rows; ++j) {
        grid.moveTo(0, j * cellHeight);
        grid.lineTo(w, j * cellHeight);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(primaryColor(palette(), 0.1), kGridLineWidth));
    painter.drawPath(grid);
}

} // namespace rodad
