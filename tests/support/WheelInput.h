#pragma once

// The wheel as the window system delivers it: a spontaneous event to the widget under the
// pointer, which Qt offers to the parents when that widget ignores it (an event merely
// sent to a widget is not passed on).

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

namespace rodad::wheeltest {

// Turns the wheel by `notches` (positive: towards the user, scrolling down) with the
// pointer at `point` of `window`, one event per notch, each to whatever is under the
// pointer at that moment.
inline void turnWheel(QWidget* window, QPoint point, int notches)
{
    const int step = notches < 0 ? 120 : -120;
    for (int turned = 0; turned < std::abs(notches); ++turned) {
        QWidget* target = window->childAt(point);
        if (!target)
            target = window;
        QWheelEvent event(QPointF(target->mapFrom(window, point)), QPointF(window->mapToGlobal(point)), QPoint(),
                          QPoint(0, step), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As QTest delivers its key events: sendEvent would clear the spontaneous mark.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QCoreApplication::instance()->notify(target, &event);
        QCoreApplication::processEvents();
    }
}

// Where a widget's centre is in its window.
inline QPoint centreInWindow(const QWidget* widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

} // namespace rodad::wheeltest
