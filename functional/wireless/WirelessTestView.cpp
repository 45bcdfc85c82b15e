/*
 * Shows two rows about either Wi-Fi or Bluetooth, a choice fixed at construction. A refresh
 * empties m_info and asks m_load for a reading; the result comes back through setInfo, which swaps
 * the spinner for the rows and fills in their values. The captions are set once in the
 * constructor, so the values setInfo writes must keep to the same order.
 */
#include "functional/wireless/WirelessTestView.h"

#include "app/brand/Typography.h"
#include "app/components/DetailLine.h"
#include "app/components/ProgressSpinner.h"
#include "app/pages/LinkButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

namespace {

// The caller picks the text for an unset flag, because it differs by row: a dash for the Wi-Fi
// state, "Non trovato" for Bluetooth.
QString onOffText(const std::optional<bool>& on, const QString& absent)
{
    if (!on)
        return absent;
    return *on ? QStringLiteral("Acceso") : QStringLiteral("Spento");
}

} // namespace

WirelessTestView::WirelessTestView(bool showWifi, std::shared_ptr<SharedRead<WirelessInfo>> probe, QWidget* parent)
    : QWidget(parent), m_showWifi(showWifi),
      m_load(this, std::move(probe), [this](const WirelessInfo& info) { setInfo(info); })
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 10, 0, 10);
    stack->setSpacing(10);

    m_spinner = new ProgressSpinner(18, this);
    stack->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_rows = new QWidget(this);
    auto* grid = new QGridLayout(m_rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    // U+2011: the hyphen must not break the label.
    m_firstValue = DetailLine::addTo(*grid, showWifi ? QStringLiteral("Scheda Wi\u2011Fi") : QStringLiteral("Bluetooth"),
                                     QString()).value;
    m_secondValue = DetailLine::addTo(*grid, showWifi ? QStringLiteral("Stato") : QStringLiteral("Chip"), QString()).value;
    stack->addWidget(m_rows, 0, Qt::AlignHCenter);

    m_refresh = new LinkButton(QStringLiteral("Aggiorna"), styleFont(TextStyle::body), QString(), this);
    connect(m_refresh, &QAbstractButton::clicked, this, &WirelessTestView::refresh);
    stack->addWidget(m_refresh, 0, Qt::AlignHCenter);

    // Needs the spinner and the rows to exist, so it comes after them; the view starts with its
    // rows hidden.
    setInfo(std::nullopt);
}

void WirelessTestView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show event starts a reading; later ones keep the last result.
    if (!m_appeared) {
        m_appeared = true;
        refresh();
    }
}

void WirelessTestView::refresh()
{
    // Clearing comes first, so that it cannot wipe out the result of the request below.
    setInfo(std::nullopt);
    m_load.request();
}

void WirelessTestView::setInfo(std::optional<WirelessInfo> info)
{
    m_info = std::move(info);
    m_spinner->setVisible(!m_info);
    m_rows->setVisible(m_info.has_value());
    // The labels keep their old texts here, unseen while the rows are hidden; going on would read
    // an empty optional.
    if (!m_info)
        return;
    // A reading with nothing set gives "Non trovata" and a dash for Wi-Fi, "Non trovato" and a
    // dash for Bluetooth.
    if (m_showWifi) {
        m_firstValue->setText(m_info->wifiInterface.value_or(QStringLiteral("Non trovata")));
        m_secondValue->setText(onOffText(m_info->wifiPowered, QStringLiteral("—")));
    } else {
        m_firstValue->setText(onOffText(m_info->bluetoothState, QStringLiteral("Non trovato")));
        m_secondValue->setText(m_info->bluetoothChipset.value_or(QStringLiteral("—")));
    }
}

} // namespace rodad
