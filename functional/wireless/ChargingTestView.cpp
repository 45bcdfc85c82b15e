/*
 * Shows a charger reading in four labels that a timer keeps up to date. The timer runs only
 * between a show and a hide event. Its ticks go to poll, which asks m_load for a reading, and the
 * result comes back through setState, which stores it and rewrites all four texts. Until a first
 * result arrives the rows show a dash.
 */
#include "functional/wireless/ChargingTestView.h"

#include "app/components/DetailLine.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

namespace {

const QString kAbsent = QStringLiteral("—");

// An unset flag is kept apart from false: it gives the dash, while false gives the "no" text.
QString flagText(const std::optional<bool>& flag, const QString& yes, const QString& no)
{
    if (!flag)
        return kAbsent;
    return *flag ? yes : no;
}

} // namespace

ChargingTestView::ChargingTestView(std::shared_ptr<SharedRead<ChargerState>> probe, QWidget* parent)
    : QWidget(parent), m_load(this, std::move(probe), [this](const ChargerState& state) { setState(state); })
{
    // The rows keep their own width, centred in the sheet as the Wi-Fi rows are.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    column->addWidget(rows, 0, Qt::AlignHCenter);
    // Takes up the spare height, so the rows stay at the top.
    column->addStretch(1);
    m_adapter = DetailLine::addTo(*grid, QStringLiteral("Alimentatore"), kAbsent).value;
    m_charging = DetailLine::addTo(*grid, QStringLiteral("Ricarica"), kAbsent).value;
    m_watts = DetailLine::addTo(*grid, QStringLiteral("Potenza alimentatore"), kAbsent).value;
    m_level = DetailLine::addTo(*grid, QStringLiteral("Livello batteria"), kAbsent).value;

    m_timer.setInterval(kPollInterval);
    connect(&m_timer, &QTimer::timeout, this, &ChargingTestView::poll);
}

void ChargingTestView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event can arrive while the timer already runs; restarting it then would push the next
    // tick back.
    if (!m_timer.isActive()) {
        // The timer first fires after a full interval, so the first reading is asked for here.
        poll();
        m_timer.start();
    }
}

void ChargingTestView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stops further ticks only; nothing here cancels a reading already requested.
    m_timer.stop();
}

void ChargingTestView::poll()
{
    if (!m_load.isRunning())
        m_load.request();
}

void ChargingTestView::setState(const ChargerState& state)
{
    m_state = state;
    m_adapter->setText(flagText(m_state.external, QStringLiteral("Collegato"), QStringLiteral("Non collegato")));
    m_charging->setText(flagText(m_state.charging, QStringLiteral("In carica"), QStringLiteral("Non in carica")));
    // The test is for a value being present, so a reading of 0 shows as "0 W" and not as a dash.
    m_watts->setText(m_state.watts ? QString::number(*m_state.watts) + QStringLiteral(" W") : kAbsent);
    m_level->setText(m_state.percent ? QString::number(*m_state.percent) + QStringLiteral("%") : kAbsent);
}

} // namespace rodad
