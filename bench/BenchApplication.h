#pragma once

#include "app/brand/AppStyle.h"
#include "app/brand/Typography.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdlib>

// One application object for every benchmark of the process; a widget one, so that the
// page benchmarks can run after the others whatever the order.
inline void ensureBenchApplication()
{
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "benchmarks";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit the thread storage its font cache needs is already gone.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

// The same with the program's fonts and style. Nothing else is set that the program does
// not set itself: a repaint comes when the platform delivers it, as on the operator's screen.
inline void ensureStyledBenchApplication()
{
    static const bool ready = [] {
        ensureBenchApplication();
        rodad::loadApplicationFonts();
        rodad::applyAppearance(*qApp);
        return true;
    }();
    (void)ready;
}

// Counts the paint events a widget receives, to show that each step repaints.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Runs the event loop until the counted widget has painted more than `before` times
// (by default, than it has so far); false after 10 s without.
inline bool untilPainted(const PaintCounter& counter, int before = -1)
{
    if (before < 0)
        before = counter.paints;
    QElapsedTimer waited;
    waited.start();
    while (counter.paints <= before && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    return counter.paints > before;
}

// Lets the event loop run for the given time, as a session idles between two actions.
inline void idleFor(int milliseconds)
{
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}
