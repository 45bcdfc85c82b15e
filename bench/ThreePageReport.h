#pragma once

// A finished inspection of a MacBook whose locks are all clear, without photos: its report
// has three pages (summary, details, tests), the report the page and export benchmarks
// measure.
#include "engine/RodadModel.h"
#include "support/PageFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

inline std::unique_ptr<rodad::RodadModel> threePageReportModel()
{
    using namespace rodad;
    SystemSnapshot snapshot = fixtures::macBookSnapshot();
    for (RodadItem& lock : snapshot.locks)
        lock.status = RodadStatus::ok;
    const std::vector<AppSignature> apps = fixtures::scannedApps();
    auto model = std::make_unique<RodadModel>([snapshot] { return snapshot; }, [apps] { return apps; });
    model->analyze();
    QElapsedTimer waited;
    waited.start();
    while ((!model->snapshot() || model->isRunning() || model->isScanningApps()) && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return model;
}
