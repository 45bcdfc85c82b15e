// Each inspection page with a full snapshot (a MacBook with locks, settings, start-up
// items, flagged applications and a dozen photos), in a detail pane of the default window,
// from building it to its first painted frame through the event loop, as the operator
// meets it. One frame is 16 ms.
#include "BenchApplication.h"
#include "app/brand/AppStyle.h"
#include "app/brand/Typography.h"
#include "app/pages/SectionPages.h"
#include "engine/RodadModel.h"
#include "functional/TestsView.h"
#include "report/ReportPreview.h"
#include "report/ReportView.h"
#include "support/PageFixtures.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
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

// The tests and report pages live above the page library; the program plugs them in.
QWidget* makePage(SidebarSection section, RodadModel& model, QWidget* pane)
{
    switch (section) {
    case SidebarSection::tests: return new TestsView(model, pane);
    case SidebarSection::report: return new ReportView(model, pane);
    default: return makeSectionPage(section, model, pane);
    }
}

// Ends the loop once a frame has been painted with the page as the operator first meets it
// (the report page with its preview, which it builds on the next turn of the loop). The
// loop is left on a queued call, so the frame's flush, which follows its paint events in the
// same turn, is done by then.
class FirstFrame final : public QObject {
public:
    FirstFrame(QEventLoop& loop, ReportPreview* preview) : m_loop(loop), m_preview(preview) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done && (!m_preview || m_preview->buildCount() > 0)) {
            m_done = true;
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
    ReportPreview* m_preview;
    bool m_done = false;
};

void firstFrame(benchmark::State& state, SidebarSection section)
{
    RodadModel& model = fullModel();
    if (!model.snapshot()) {
        state.SkipWithError("the analysis did not finish");
        return;
    }
    QWidget pane;
    pane.resize(kPane);
    pane.show();
    QCoreApplication::processEvents();
    // Building the widgets, in milliseconds per visit; the rest is the loop up to the frame.
    double building = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QWidget* page = makePage(section, model, &pane);
        building += double(clock.nsecsElapsed()) / 1e6;
        auto* report = qobject_cast<ReportView*>(page);
        QEventLoop loop;
        FirstFrame watcher(loop, report ? report->preview() : nullptr);
        qApp->installEventFilter(&watcher);
        // A page that never paints ends the run instead of holding it.
        QTimer::singleShot(30000, &loop, [&loop] { loop.exit(1); });
        page->setGeometry(pane.rect());
        page->show();
        const int failed = loop.exec();
        qApp->removeEventFilter(&watcher);
        state.PauseTiming();
        delete page;
        // What the event loop would have delivered between two visits; left queued, the
        // list grows with every iteration and each later post and delete scans it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (failed) {
            state.SkipWithError("no frame was painted");
            break;
        }
    }
    state.counters["build_ms"] = benchmark::Counter(building, benchmark::Counter::kAvgIterations);
}

// The report page here shows the same document at every visit, so after the first one its
// preview is the drawing already made: a revisit. BM_ReportPageFirstVisit times a first visit.
void registerPages()
{
    for (SidebarSection section : kAllSections) {
        const std::string name = "PageFirstFrame/" + rawValue(section).toStdString();
        benchmark::RegisterBenchmark(name.c_str(), [section](benchmark::State& state) {
            firstFrame(state, section);
        })->Unit(benchmark::kMillisecond);
    }
}

const bool registered = (registerPages(), true);

} // namespace
