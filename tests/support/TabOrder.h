#pragma once

// What a keyboard and a screen reader meet on a page: the Tab stops in the order real
// Tab presses reach them, each with the name assistive tools read, and whether that
// order follows what is seen, top to bottom and, on one row, left to right.

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace rodad::taborder {

// From `first`, pressing Tab until the focus comes back to it (or leaves `root`).
inline QList<QWidget*> tabStops(QWidget* root, QWidget* first, int limit = 300)
{
    QList<QWidget*> stops;
    QApplication::setActiveWindow(root->window());
    if (!QTest::qWaitForWindowActive(root->window()))
        return stops;
    first->setFocus(Qt::TabFocusReason);
    if (!(first->focusPolicy() & Qt::TabFocus))
        QTest::keyClick(first, Qt::Key_Tab);
    for (QWidget* focus = QApplication::focusWidget(); focus && root->isAncestorOf(focus) && stops.size() < limit;) {
        if (stops.contains(focus))
            break;
        stops << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    return stops;
}

inline QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

inline QString describe(QWidget* widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName() + " \""
           + accessibleName(widget) + '"';
}

// Every stop is named, and none is reached after one that is seen below it (or, on the
// same row, to its right). A stop that holds others (a scrolling page) may come first.
inline void expectNamedAndInReadingOrder(QWidget* root, const QList<QWidget*>& stops)
{
    ASSERT_FALSE(stops.isEmpty());
    QRect previous;
    QWidget* previousStop = nullptr;
    for (QWidget* stop : stops) {
        EXPECT_FALSE(accessibleName(stop).trimmed().isEmpty()) << "unnamed Tab stop: " << describe(stop).toStdString();
        const QRect rect(stop->mapTo(root, QPoint(0, 0)), stop->size());
        if (previousStop && !previousStop->isAncestorOf(stop)) {
            const bool above = rect.bottom() < previous.top();
            const bool leftOnTheSameRow =
                rect.top() <= previous.bottom() && rect.bottom() >= previous.top() && rect.right() < previous.left();
            EXPECT_FALSE(above || leftOnTheSameRow)
                << describe(stop).toStdString() << " is reached after " << describe(previousStop).toStdString();
        }
        previous = rect;
        previousStop = stop;
    }
}

} // namespace rodad::taborder
