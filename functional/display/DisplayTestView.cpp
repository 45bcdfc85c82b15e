/*
 * Lays out the display test's sheet and counts its finished sequences. The start button calls
 * startSequence(), which hands DisplayTestWindow a callback; when the window finishes, the
 * callback raises the count and showRuns() rewrites the button and the label from it. m_runs is
 * the one state behind both texts, so a change to it has to be followed by showRuns().
 */
#include "functional/display/DisplayTestView.h"

#include "app/brand/SystemColors.h"
#include "app/components/CapsuleButton.h"
#include "app/pages/PageLabels.h"
#include "functional/display/DisplayTestWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace rodad {

namespace {

// One colour of the sequence as a small rounded tile with a faint edge.
class Swatch final : public QWidget {
public:
    Swatch(const QColor& colour, const QString& name, QWidget* parent) : QWidget(parent), m_colour(colour)
    {
        setAccessibleName(name);
        setFixedSize(56, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, m_colour);
        // A 1-point border inside the edge.
        painter.setPen(QPen(primaryColor(palette(), 0.2), 1));
        // The pen is 1 wide and centred on its path, so the path is moved in by half of that. On
        // the 56 by 36 tile it runs from 0.5 to 55.5 across, and the stroke covers 0 to 1 at the
        // left edge instead of being cut in half. The radius shrinks by the same half, from 6 to
        // 5.5, to stay parallel to the filled shape.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
    }

private:
    QColor m_colour;
};

} // namespace

DisplayTestView::DisplayTestView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("displayTestView"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 10, 0, 10);
    stack->setSpacing(12);

    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(8);
    // Equal stretches before and after the tiles keep the row centred at any width.
    swatches->addStretch(1);
    const std::pair<QColor, QString> tiles[] = {
        {Qt::white, QStringLiteral("Bianco")},
        {Qt::black, QStringLiteral("Nero")},
        {systemColor(SystemColor::red), QStringLiteral("Rosso")},
        {systemColor(SystemColor::green), QStringLiteral("Verde")},
        {systemColor(SystemColor::blue), QStringLiteral("Blu")},
        {systemColor(SystemColor::gray), QStringLiteral("Grigio")},
    };
    for (const auto& [colour, name] : tiles)
        swatches->addWidget(new Swatch(colour, name, this), 0, Qt::AlignVCenter);
    swatches->addStretch(1);
    stack->addLayout(swatches);

    m_start = new CapsuleButton(QString(), CapsuleButton::Style::prominent, CapsuleButton::Size::large, this);
    m_start->setObjectName(QStringLiteral("fullScreenButton"));
    // Inside a dialog an auto-default button can be pressed by Enter; turning this off keeps that
    // key from starting the sequence.
    m_start->setAutoDefault(false);
    connect(m_start, &QPushButton::clicked, this, [this] { startSequence(); });
    stack->addWidget(m_start, 0, Qt::AlignHCenter);

    m_runsLabel = styledLabel(QString(), TextStyle::body, this);
    m_runsLabel->setObjectName(QStringLiteral("runsLabel"));
    m_runsLabel->setAlignment(Qt::AlignHCenter);
    makeSecondary(m_runsLabel);
    stack->addWidget(m_runsLabel);
    // Gives the button its first text and hides the label, both of which were created empty.
    showRuns();
}

DisplayTestWindow* DisplayTestView::startSequence()
{
    // The sequence may outlive the view when its sheet closes meanwhile.
    QPointer<DisplayTestView> view(this);
    // Without a screen present() returns null and drops the callback, so the count stays as it is.
    return DisplayTestWindow::present(DisplayTestWindow::targetScreen(), [view] {
        if (!view)
            return;
        ++view->m_runs;
        view->showRuns();
    });
}

QString DisplayTestView::runsText(int runs)
{
    // Italian needs its own form for one: 1 gives "una volta", 3 gives "3 volte".
    const QString count = runs == 1 ? QStringLiteral("una volta") : QString::number(runs) + QStringLiteral(" volte");
    return QStringLiteral("Test completato ") + count + QStringLiteral(". Indica l'esito qui sotto.");
}

void DisplayTestView::showRuns()
{
    m_start->setText(m_runs == 0 ? QStringLiteral("Avvia a tutto schermo") : QStringLiteral("Ripeti a tutto schermo"));
    m_start->setAccessibleName(m_start->text());
    // The text changes the button's preferred width, so the layout is told to ask for it again.
    m_start->updateGeometry();
    m_runsLabel->setVisible(m_runs > 0);
    if (m_runs > 0) {
        m_runsLabel->setText(runsText(m_runs));
        m_runsLabel->setAccessibleName(m_runsLabel->text());
    }
}

} // namespace rodad
