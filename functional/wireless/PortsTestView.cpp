#include "functional/wireless/PortsTestView.h"

#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/ProgressSpinner.h"
#include "functional/wireless/BackgroundRead.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace rodad {

namespace {

constexpr double kCornerRadius = 10;
constexpr int kSymbolSide = 15;

QLabel* secondaryText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryTextColor(palette));
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

// One device: the connector symbol and its name.
QWidget* deviceRow(const QString& name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setAccessibleName(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* symbol = new QLabel(row);
    symbol->setPixmap(symbolPixmap(QStringLiteral("cable.connector"), QSize(kSymbolSide, kSymbolSide),
                                   row->palette().color(QPalette::WindowText), row->devicePixelRatioF()));
    auto* text = new QLabel(name, row);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(symbol);
    layout->addWidget(text, 1);
    return row;
}

} // namespace

PortsTestView::PortsTestView(std::function<QStringList()> probe, QWidget* parent)
    : QWidget(parent), m_probe(std::move(probe))
{
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(14, 14, 14, 14);
    m_stack->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Dispositivi collegati"), this);
    title->setFont(styleFont(TextStyle::headline));
    m_refresh = new QPushButton(QStringLiteral("Aggiorna"), this);
    connect(m_refresh, &QPushButton::clicked, this, &PortsTestView::refresh);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_refresh, 0, Qt::AlignVCenter);
    m_stack->addLayout(header);

    setDevices(std::nullopt);
}

void PortsTestView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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

void PortsTestView::refresh()
{
    setDevices(std::nullopt);
    readInBackground<QStringList>(this, m_probe, [this](const QStringList& devices) { setDevices(devices); });
}

void PortsTestView::setDevices(std::optional<QStringList> devices)
{
    m_devices = std::move(devices);
    // The list is rebuilt whole: nothing inside it takes clicks, so it can go at once.
    delete m_content;
    m_content = new QWidget(this);
    auto* list = new QVBoxLayout(m_content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    if (!m_devices)
        list->addWidget(new ProgressSpinner(16, m_content), 0, Qt::AlignLeft);
    else if (m_devices->isEmpty())
        list->addWidget(secondaryText(QStringLiteral("Nessun dispositivo collegato alle porte."), m_content));
    else {
        for (const QString& name : *m_devices)
            list->addWidget(deviceRow(name, m_content));
    }
    m_stack->addWidget(m_content);
    m_content->show();
}

} // namespace rodad
