// One key of the keyboard test: the key event through the application's filter, the
// state change and the repaint of its cap; and one pointer move over the trackpad canvas
// that covers a new cell: the model, the check lines and the repaint of that cell. Both
// in a sheet-wide view on screen; each should stay well under a millisecond.
#include "BenchApplication.h"
#include "app/brand/AppStyle.h"
#include "app/brand/Typography.h"
#include "functional/keyboard/KeyCapsView.h"
#include "functional/keyboard/KeyboardLayout.h"
#include "functional/keyboard/KeyboardTestView.h"
#include "functional/trackpad/TrackpadCanvasView.h"
#include "functional/trackpad/TrackpadTestView.h"
#include "platform/KeyCodes.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <set>
#include <vector>

using namespace rodad;

namespace {

void prepare()
{
    ensureStyledBenchApplication();
}

// Everything the event loop would do before the next frame: layouts and repaints.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// One X11 scan code (kernel code + 8) for each key drawn on the keyboard.
std::vector<quint32> layoutScanCodes()
{
    std::vector<quint32> codes;
    std::set<std::uint16_t> seen;
    for (quint32 scanCode = 8; scanCode < 256; ++scanCode) {
        const std::optional<std::uint16_t> code = macKeyCode(scanCode, Qt::Key_unknown);
        if (code && keyboardKeyCodes().count(*code) && seen.insert(*code).second)
            codes.push_back(scanCode);
    }
    return codes;
}

void BM_KeyPressThroughFilterAndRepaint(benchmark::State& state)
{
    prepare();
    QDialog sheet;
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(24, 24, 24, 24);
    auto* view = new KeyboardTestView;
    column->addWidget(view);
    sheet.setFixedWidth(800);
    sheet.show();
    settle();
    const std::vector<quint32> scanCodes = layoutScanCodes();
    std::size_t next = 0;
    PaintCounter counter;
    view->caps()->installEventFilter(&counter);
    for (auto _ : state) {
        if (next == scanCodes.size()) {
            state.PauseTiming();
            view->reset();
            settle();
            next = 0;
            state.ResumeTiming();
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, scanCodes[next++], 0, 0, QStringLiteral("a"));
        QCoreApplication::sendEvent(sheet.windowHandle(), &press);
        if (!untilPainted(counter)) {
            state.SkipWithError("the key's cap was not repainted");
            break;
        }
    }
    if (view->state().isEmpty())
        state.SkipWithError("the keys did not reach the keyboard test");
    state.counters["paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeyPressThroughFilterAndRepaint)->Unit(benchmark::kMicrosecond);

void BM_PointerMoveCoversNewCell(benchmark::State& state)
{
    prepare();
    TrackpadTestView view;
    view.resize(752, view.sizeHint().height());
    view.show();
    settle();
    int cell = 0;
    PaintCounter counter;
    view.canvas()->installEventFilter(&counter);
    for (auto _ : state) {
        if (cell == TrackpadCanvasModel::cellCount) {
            state.PauseTiming();
            view.reset();
            view.canvas()->installEventFilter(&counter);
            settle();
            cell = 0;
            state.ResumeTiming();
        }
        TrackpadCanvasView* canvas = view.canvas();
        const QPointF at = TrackpadCanvasModel::cellRect(cell++, canvas->size()).center();
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        if (!untilPainted(counter)) {
            state.SkipWithError("the covered cell was not repainted");
            break;
        }
    }
    if (view.canvas()->model().coveredCount() == 0)
        state.SkipWithError("the pointer did not reach the canvas");
    state.counters["paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PointerMoveCoversNewCell)->Unit(benchmark::kMicrosecond);

} // namespace
