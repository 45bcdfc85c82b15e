/*
 * Lists device names inside a painted card, with a button to read them again. A refresh clears the
 * old result and asks m_load for a new one, which comes back through setDevices. That method alone
 * decides what is visible, refills the model and then refits the list's height. An unset m_devices
 * means no result yet, while an empty list means a reading that found nothing.
 */
#include "functional/wireless/PortsTestView.h"

#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/ProgressSpinner.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace rodad {

namespace {

constexpr double kCornerRadius = 10;
constexpr int kSymbolSide = 15;
constexpr int kRowSpacing = 3;

} // namespace

// The device names, each with the connector symbol. The list is only ever replaced
// whole, so a reset is all a view needs to hear.
class DeviceNameModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The names must change between the begin and end calls: the view then drops what it holds
    // about the old rows and asks again for the new ones.
    void setNames(QStringList names)
    {
        beginResetModel();
        m_names = std::move(names);
        endResetModel();
    }
    void setSymbol(QIcon symbol)
    {
        m_symbol = std::move(symbol);
        // With no rows the last index would be row -1, which is invalid, so nothing is announced.
        // With 3 rows the signal covers rows 0 to 2.
        if (!m_names.isEmpty())
            emit dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The list is flat: a valid parent is one of its rows, and rows have no children.
        return parent.isValid() ? 0 : static_cast<int>(m_names.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // at() needs a row within the list, so an invalid index or one past the end gets an empty
        // value instead.
        if (!index.isValid() || index.row() >= m_names.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return m_names.at(index.row());
        case Qt::DecorationRole:
            return m_symbol;
        default:
            return {};
        }
    }

private:
    QStringList m_names;
    QIcon m_symbol;
};

PortsTestView::PortsTestView(std::shared_ptr<SharedRead<QStringList>> probe, QWidget* parent)
    : QWidget(parent),
      m_load(this, std::move(probe), [this](const QStringList& devices) { setDevices(devices); })
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Dispositivi collegati"), this);
    title->setFont(styleFont(TextStyle::headline));
    m_refresh = new QPushButton(QStringLiteral("Aggiorna"), this);
    connect(m_refresh, &QPushButton::clicked, this, &PortsTestView::refresh);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_refresh, 0, Qt::AlignVCenter);
    stack->addLayout(header);

    m_spinner = new ProgressSpinner(16, this);
    stack->addWidget(m_spinner, 0, Qt::AlignLeft);

    m_empty = new QLabel(QStringLiteral("Nessun dispositivo collegato alle porte."), this);
    QPalette secondary = m_empty->palette();
    secondary.setColor(QPalette::WindowText, secondaryTextColor(secondary));
    m_empty->setPalette(secondary);
    m_empty->setWordWrap(true);
    stack->addWidget(m_empty);

    m_model = new DeviceNameModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("deviceList"));
    m_list->setModel(m_model);
    // Every row is one line of the same height: the view can place thousands without measuring them.
    m_list->setUniformItemSizes(true);
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setIconSize(QSize(kSymbolSide, kSymbolSide));
    m_list->setSpacing(kRowSpacing);
    m_list->setFrameShape(QFrame::NoFrame);
    // The card shows through.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    stack->addWidget(m_list);

    // Drawn for the text colour and pixel ratio the view has at this point; all rows share the one
    // icon.
    m_model->setSymbol(QIcon(symbolPixmap(QStringLiteral("cable.connector"), QSize(kSymbolSide, kSymbolSide),
                                          palette().color(QPalette::WindowText), devicePixelRatioF())));
    // Must come last, since it uses the spinner, the notice, the list and the model. It leaves the
    // spinner showing, though no reading is requested before the first show event.
    setDevices(std::nullopt);
}

void PortsTestView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later show events leave the last result in place instead of reading again.
    if (!m_appeared) {
        m_appeared = true;
        refresh();
    }
}

void PortsTestView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(card, primaryColor(palette(), 0.05));
}

void PortsTestView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The fixed height was worked out from a row's size hint, which depends on font and style, so
    // it has to be worked out again when either changes.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitListHeight();
}

// Clears before requesting, so the old names give way to the spinner and the clearing cannot wipe
// out a new result.
void PortsTestView::refresh()
{
    setDevices(std::nullopt);
    m_load.request();
}

// The three conditions exclude each other, so exactly one of spinner, notice and list is set
// visible.
void PortsTestView::setDevices(std::optional<QStringList> devices)
{
    m_devices = std::move(devices);
    m_spinner->setVisible(!m_devices);
    m_empty->setVisible(m_devices && m_devices->isEmpty());
    m_list->setVisible(m_devices && !m_devices->isEmpty());
    // The model is filled before the height is fitted, because fitListHeight counts its rows.
    // While there is no result, it holds an empty list.
    m_model->setNames(m_devices.value_or(QStringList()));
    fitListHeight();
}

void PortsTestView::fitListHeight()
{
    // As tall as its rows up to a few; beyond that the list scrolls inside the card.
    const int rows = std::min(m_model->rowCount(), kVisibleRows);
    // Row 0 stands for every row, as the sizes are uniform; with no rows there is nothing to
    // measure and the height is 0.
    const int rowHeight = rows > 0 ? m_list->sizeHintForRow(0) + kRowSpacing : 0;
    // Rows have a gap between them and one at each end, so n rows take n + 1 gaps. With a size
    // hint of 20, 3 rows give 3 * 23 + 3 = 72, and 20 rows are capped at 8, giving 8 * 23 + 3 =
    // 187, plus the frame.
    m_list->setFixedHeight(rows * rowHeight + (rows > 0 ? kRowSpacing : 0) + 2 * m_list->frameWidth());
    // Up to 8 rows fit whole, so a scroll bar is allowed only from the ninth on.
    m_list->setVerticalScrollBarPolicy(m_model->rowCount() > kVisibleRows ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
}

} // namespace rodad
