/*
 * Builds the page around a trackpad canvas and mirrors its report in six check lines and a note.
 * The canvas calls showReport() on each published change, and that method alone updates the lines,
 * the note and the stored report. A reset swaps the canvas for a new one and shows an empty
 * report.
 */
#include "functional/trackpad/TrackpadTestView.h"

#include "app/brand/Typography.h"
#include "app/pages/LinkButton.h"
#include "app/pages/PageLabels.h"
#include "functional/trackpad/Rodad.h"
#include "functional/trackpad/TrackpadCanvasView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

namespace {

constexpr int kCanvasHeight = 300;
// With 112 cells the area is done at 107 covered (0.955); 106 give 0.946 and are not enough.
constexpr double kAreaDone = 0.95;

} // namespace

bool pinchGesturesDelivered(const QString& platformName)
{
    // The prefix test also accepts longer Wayland platform names, while X11 must match exactly.
    return platformName == QLatin1String("xcb") || platformName.startsWith(QLatin1String("wayland"));
}

QString trackpadUndetectableText(bool pinchDetectable)
{
    return pinchDetectable
               ? QStringLiteral("Su questo computer il Force Touch non è rilevabile: verificalo a mano.")
               : QStringLiteral("Su questo computer lo Zoom e il Force Touch non sono rilevabili: verificali a mano.");
}

QString trackpadAreaText(double coverage)
{
    // The cast truncates, so 111 of 112 cells read 99% and 100% appears only when every cell is
    // covered.
    return QStringLiteral("Area %1%").arg(static_cast<int>(coverage * 100));
}

TrackpadTestView::TrackpadTestView(QWidget* parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    // Added before the row and the note, so the canvas sits at the top of the column.
    installCanvas();

    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    // Taken by reference, so that the new widgets are stored in m_lines.
    for (Rodad*& line : m_lines) {
        line = new Rodad(QString(), this);
        row->addWidget(line);
    }
    // Room for "Area 100%", so the other lines stay put while the percentage grows.
    m_lines[0]->reserveWidthFor(trackpadAreaText(1));
    row->addStretch(1);
    m_reset = new LinkButton(QStringLiteral("Ricomincia"), styleFont(TextStyle::callout), QString(), this);
    connect(m_reset, &LinkButton::clicked, this, &TrackpadTestView::reset);
    row->addWidget(m_reset);
    m_column->addLayout(row);
    m_pinchDelivered = pinchGesturesDelivered(QGuiApplication::platformName());
    m_undetectable = styledLabel(QString(), TextStyle::callout, this);
    m_undetectable->setObjectName(QStringLiteral("undetectableNote"));
    makeSecondary(m_undetectable);
    m_column->addWidget(m_undetectable);
    // Gives the still empty lines and note their first texts; it needs all of them built and
    // m_pinchDelivered set.
    showReport(m_report);
}

void TrackpadTestView::installCanvas()
{
    auto* canvas = new TrackpadCanvasView(this);
    canvas->setFixedHeight(kCanvasHeight);
    canvas->setOnChange([this](const TrackpadReport& report) { showReport(report); });
    if (m_canvas) {
        // Replaced, not cleared: the new canvas starts with nothing covered and no flag.
        m_column->replaceWidget(m_canvas, canvas);
        delete m_canvas;
        // A child added to a window that is already visible stays hidden until shown explicitly.
        canvas->show();
    } else {
        m_column->addWidget(canvas);
    }
    m_canvas = canvas;
}

void TrackpadTestView::reset()
{
    ++m_resetToken;
    installCanvas();
    // The new canvas publishes nothing until it is used, so the old ticks have to be cleared from
    // here.
    showReport(TrackpadReport{});
}

// The order of m_lines is fixed here; index 0 must remain the area, since the constructor reserves
// its width.
void TrackpadTestView::showReport(const TrackpadReport& report)
{
    m_report = report;
    m_lines[0]->set(trackpadAreaText(report.coverage), report.coverage >= kAreaDone);
    m_lines[1]->set(QStringLiteral("Clic"), report.click);
    m_lines[2]->set(QStringLiteral("Clic secondario"), report.secondaryClick);
    m_lines[3]->set(QStringLiteral("Scorrimento"), report.scroll);
    m_lines[4]->set(QStringLiteral("Zoom"), report.pinch);
    m_lines[5]->set(QStringLiteral("Force Touch"), report.forceClick);
    // A pinch that arrives all the same proves the session passes them on.
    const QString note = report.forceClick ? QString() : trackpadUndetectableText(m_pinchDelivered || report.pinch);
    // The note changes rarely while reports come often, so an equal text skips the update. A force
    // click empties the note and hides it; a reset brings it back.
    if (m_undetectable->text() != note) {
        m_undetectable->setText(note);
        m_undetectable->setAccessibleName(note);
        m_undetectable->setVisible(!note.isEmpty());
    }
}

} // namespace rodad
