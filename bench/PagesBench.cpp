// Building and laying out each inspection page with a full snapshot (a MacBook with
// locks, settings, start-up items, flagged applications and a dozen photos), in a detail
// pane of the default window; and the same followed by the first paint. One frame is
// 16 ms.
#include "BenchApplication.h"
#include "app/brand/AppStyle.h"
#include "app/brand/Typography.h"
#include "app/pages/SectionPages.h"
#include "engine/RodadModel.h"
#include "functional/TestsView.h"
#include "report/ReportView.h"
#include "support/PageFixtures.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>


using namespace rodad;

namespace {

// The detail pane of a 1080-point window beside a 232-point sidebar.
const QSize kPane(848, 740);

RodadModel& fullModel()
{
    // Kept to the end of the process, like the application object.
    static RodadModel* model = [] {
        ensureBenchApplication();
        loadApplicationFonts();
        applyAppearance(*qApp);
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        // Every start-up item of a long-used Mac, Apple's included.
        for (int i = 0; i < 40; ++i) {
            snapshot.startupItems.push_back(fixtures::startupItem(QStringLiteral("com.example.agent%1").arg(i),
                                                                  QStringLiteral("/usr/local/bin/agent%1").arg(i),
                                                                  i % 4 != 0, i % 9 == 0, i % 7 == 0));
        }
        std::vector<AppSignature> apps = fixtures::scannedApps();
        for (int i = 0; i < 200; ++i)
            apps.push_back(fixtures::app(QStringLiteral("App %1").arg(i),
                                         i % 25 == 0 ? SignatureKind::unsigned_ : SignatureKind::identified));
        auto* made = new RodadModel([snapshot] { return snapshot; }, [apps] { return apps; });
        made->analyze();
        QElapsedTimer waited;
        waited.start();
        while ((!made->snapshot() || made->isRunning() || made->isScanningApps()) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const QTemporaryDir folder;
        made->addPhotos(fixtures::writePhotos(folder.path(), 12, QSize(2400, 1800)));
        while (made->photoIntake())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return made;
    }();
    return *model;
}

void layOut()
{
    // Nested layouts post their requests as the outer ones settle.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The tests and report pages live above the page library; the program plugs them in.
QWidget* makePage(SidebarSection section, RodadModel& model, QWidget* pane)
{
    switch (section) {
    case SidebarSection::tests: return new TestsView(model, pane);
    case SidebarSection::report: return new ReportView(model, pane);
    default: return makeSectionPage(section, model, pane);
    }
}

void buildPage(benchmark::State& state, SidebarSection section, bool paint)
{
    RodadModel& model = fullModel();
    if (!model.snapshot()) {
        state.SkipWithError("the analysis did not finish");
        return;
    }
    QWidget pane;
    pane.resize(kPane);
    pane.show();
    QImage frame(kPane, QImage::Format_ARGB32_Premultiplied);
    // Where the time goes, in milliseconds per page: building the widgets, showing them
    // (style polish and the first layout) and the layout requests that follow.
    double building = 0, showing = 0, settling = 0;
    for (auto _ : state) {
        QElapsedTimer phase;
        phase.start();
        QWidget* page = makePage(section, model, &pane);
        building += phase.nsecsElapsed() / 1e6;
        phase.restart();
        page->setGeometry(pane.rect());
        page->show();
        showing += phase.nsecsElapsed() / 1e6;
        phase.restart();
        layOut();
        settling += phase.nsecsElapsed() / 1e6;
        if (paint)
            page->render(&frame);
        benchmark::DoNotOptimize(page);
        state.PauseTiming();
        delete page;
        // What the event loop would have delivered between two visits; left queued, the
        // list grows with every iteration and each later post and delete scans it.
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["build_ms"] = benchmark::Counter(building, benchmark::Counter::kAvgIterations);
    state.counters["show_ms"] = benchmark::Counter(showing, benchmark::Counter::kAvgIterations);
    state.counters["layout_ms"] = benchmark::Counter(settling, benchmark::Counter::kAvgIterations);
}

void registerPages()
{
    for (SidebarSection section : kAllSections) {
        for (bool paint : {false, true}) {
            const std::string name = std::string(paint ? "PageFirstFrame/" : "PageBuildAndLayout/")
                                     + rawValue(section).toStdString();
            benchmark::RegisterBenchmark(name.c_str(), [section, paint](benchmark::State& state) {
                buildPage(state, section, paint);
            })->Unit(benchmark::kMillisecond);
        }
    }
}

const bool registered = (registerPages(), true);

} // namespace
