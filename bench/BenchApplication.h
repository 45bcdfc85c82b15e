#pragma once

#include <QApplication>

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
