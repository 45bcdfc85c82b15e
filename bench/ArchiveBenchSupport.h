#pragma once

#include "report/archive/ReportArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Lets the event loop run until the archive has published its latest load; false after
// a minute without.
inline bool waitForArchiveLoad(const rodad::ReportArchive& archive)
{
    QElapsedTimer waited;
    waited.start();
    while (archive.isLoading() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return !archive.isLoading();
}
