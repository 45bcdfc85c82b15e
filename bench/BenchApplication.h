#pragma once

#include "app/brand/AppStyle.h"
#include "app/brand/Typography.h"

#include <QApplication>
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

// The same with the program's fonts and style, and windows painted as soon as asked (5 ms
// after the request by default), so that a repaint falls inside the step it belongs to.
inline void ensureStyledBenchApplication()
{
    static const bool ready = [] {
        if (!std::getenv("QT_QPA_UPDATE_IDLE_TIME"))
            ::setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 1);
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
