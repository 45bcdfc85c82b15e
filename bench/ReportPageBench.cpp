// The report page as the operator meets it, with the program's own settings: the first
// visit to a three-page report (a document no preview has drawn yet, so every page is
// drawn), from making the page to the frame that shows its preview; and one key typed in
// the override's reason, sent to the window as the platform sends it, to the frame that
// shows the preview redrawn. The first visit is timed in a process that has shown the page
// before and in a fresh one (the first of a session). Two frames at 60 Hz are 33 ms.
#include "BenchApplication.h"
#include "ChildProcess.h"
#include "PreviewFrame.h"
#include "ThreePageReport.h"
#include "app/pages/SectionPages.h"
#include "report/ReportFonts.h"
#include "report/ReportPreview.h"
#include "report/ReportView.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

using namespace rodad;

namespace {

// The detail pane of a 1080-point window beside a 232-point sidebar.
const QSize kPane(848, 740);

void ensureProgramLook()
{
    static const bool ready = [] {
        ensureBenchApplication();
        loadApplicationFonts();
        applyAppearance(*qApp);
        // As the program does once its window is up; the operator opens the report page later.
        prepareReportFontsInBackground();
        idleFor(1000);
        return true;
    }();
    (void)ready;
}

// One visit: the page made in the pane and shown, to the frame with its preview. Returns
// the milliseconds to that frame and to the end of the page's constructor, or none.
struct Visit {
    double frame = 0;
    double building = 0;
    int pages = 0;
    bool drewAnew = false;
};

std::optional<Visit> visitReportPage(RodadModel& model, QWidget& pane)
{
    const int drawnBefore = ReportPreview::drawnDocuments();
    Visit visit;
    QElapsedTimer clock;
    clock.start();
    auto* page = new ReportView(model, &pane);
    visit.building = double(clock.nsecsElapsed()) / 1e6;
    page->setGeometry(pane.rect());
    page->show();
    const bool painted = untilPreviewPainted(page->preview(), 0);
    visit.frame = double(clock.nsecsElapsed()) / 1e6;
    visit.pages = page->preview()->pageCount();
    visit.drewAnew = ReportPreview::drawnDocuments() == drawnBefore + 1;
    delete page;
    // What the event loop would have delivered between two visits.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (!painted)
        return std::nullopt;
    return visit;
}

// The pane the pages are shown in, on screen.
bool showPane(QWidget& pane)
{
    pane.resize(kPane);
    pane.show();
    return QTest::qWaitForWindowExposed(&pane);
}

const char* visitProblem(const std::optional<Visit>& visit)
{
    if (!visit)
        return "no frame with the preview";
    if (!visit->drewAnew)
        return "a drawing was reused";
    return visit->pages == 3 ? nullptr : "not a three-page report";
}

// A new document at every visit, in a process that has shown the page before.
void BM_ReportPageFirstVisit(benchmark::State& state)
{
    ensureProgramLook();
    const std::unique_ptr<RodadModel> model = threePageReportModel();
    QWidget pane;
    if (!showPane(pane)) {
        state.SkipWithError("no window");
        return;
    }
    double building = 0;
    int number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Another inspection's report: nothing drawn before can stand for it.
        model->setReference(QStringLiteral("Permuta %1").arg(++number));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        const std::optional<Visit> visit = visitReportPage(*model, pane);
        if (const char* problem = visitProblem(visit)) {
            state.SkipWithError(problem);
            break;
        }
        state.SetIterationTime(visit->frame / 1000);
        building += visit->building;
    }
    state.counters["build_ms"] = benchmark::Counter(building, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReportPageFirstVisit)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first visit of a session, in a fresh process a second after start-up: the glyphs,
// styles and widgets the page needs are all met for the first time.
constexpr const char* kFirstVisitChildVariable = "RODAD_REPORT_PAGE_CHILD";

const bool firstVisitChildRegistered = [] {
    if (!std::getenv(kFirstVisitChildVariable))
        return false;
    benchmark::RegisterBenchmark("ReportPageFirstVisitChild", [](benchmark::State&) {
        ensureProgramLook();
        const std::unique_ptr<RodadModel> model = threePageReportModel();
        QWidget pane;
        const bool shown = showPane(pane);
        // The operator comes from another page, which the window has shown first.
        {
            std::unique_ptr<QWidget> before(makeSectionPage(kAllSections.front(), *model, &pane));
            before->setGeometry(pane.rect());
            before->show();
            idleFor(300);
        }
        QCoreApplication::processEvents();
        const std::optional<Visit> visit = visitReportPage(*model, pane);
        endChild(visit ? visit->frame : 0, shown && !visitProblem(visit));
    });
    return true;
}();

void BM_ReportPageFirstVisitOfSession(benchmark::State& state)
{
    if (std::getenv(kFirstVisitChildVariable)) {
        state.SkipWithError("not inside a child");
        return;
    }
    for (auto _ : state) {
        const std::optional<double> elapsed = benchmarkChild(kFirstVisitChildVariable, "ReportPageFirstVisitChild");
        if (!elapsed) {
            state.SkipWithError("no frame with the preview");
            return;
        }
        state.SetIterationTime(*elapsed / 1000);
    }
}
BENCHMARK(BM_ReportPageFirstVisitOfSession)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

void BM_ReportPageAfterEdit(benchmark::State& state)
{
    ensureProgramLook();
    const std::unique_ptr<RodadModel> model = threePageReportModel();
    model->setGradeOverride(Grade::c);
    model->setOverrideReason(QStringLiteral("Graffio profondo sul coperchio"));
    QWidget window;
    window.resize(kPane);
    auto* page = new ReportView(*model, &window);
    page->setGeometry(window.rect());
    PreviewFrameWait shown(page->preview(), 0);
    window.show();
    window.activateWindow();
    auto* field = page->findChild<QLineEdit*>(QStringLiteral("reasonField"));
    if (!field || !QTest::qWaitForWindowActive(&window) || !shown.wait()) {
        state.SkipWithError("no report page with the reason field");
        return;
    }
    // Scrolled as an operator typing the reason sees it: the field at the top, the preview's
    // first page below it.
    page->verticalScrollBar()->setValue(field->mapTo(page->widget(), QPoint(0, 0)).y() - 24);
    field->setFocus();
    field->end(false);
    QCoreApplication::processEvents();
    QWidget* firstPage = page->preview()->pageViews().front();
    if (firstPage->mapTo(page->viewport(), QPoint(0, 0)).y() >= page->viewport()->height()) {
        state.SkipWithError("the preview is out of view");
        return;
    }
    // A letter typed, then taken back: each key makes a document not drawn just before.
    bool typing = true;
    for (auto _ : state) {
        PreviewFrameWait frame(page->preview(), page->preview()->buildCount());
        QTest::keyClick(window.windowHandle(), typing ? Qt::Key_X : Qt::Key_Backspace);
        if (!frame.wait()) {
            state.SkipWithError("no frame after the key");
            break;
        }
        typing = !typing;
    }
    if (!model->overrideReason().startsWith(QStringLiteral("Graffio profondo sul coperchio"))
        || model->overrideReason().size() > 31)
        state.SkipWithError("the keys did not reach the reason field");
    state.counters["pages"] = page->preview()->pageCount();
}
BENCHMARK(BM_ReportPageAfterEdit)->Unit(benchmark::kMillisecond);

} // namespace
