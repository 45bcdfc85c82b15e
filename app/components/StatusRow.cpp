#include "app/components/StatusRow.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/StatusPill.h"
#include "app/components/TextLabel.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace rodad {

namespace {

// The item's symbol at title-3 size, centred in a 26-point column.
class SymbolColumn final : public QWidget {
public:
    SymbolColumn(QString symbol, int height, QWidget* parent) : QWidget(parent), m_symbol(std::move(symbol))
    {
        setFixedSize(26, height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const double side = height();
        paintSymbol(painter, m_symbol, QRectF((width() - side) / 2, 0, side, side), brandAccent());
    }

private:
    QString m_symbol;
};

} // namespace

StatusRow::StatusRow(const RodadItem& item, QWidget* parent) : QWidget(parent)
{
    setAccessibleName(item.title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);

    m_pill = new StatusPill(item.status, item.value, this);
    const QFont titleFont = systemFont(stylePoints(TextStyle::body), QFont::DemiBold);
    const double titleAscent = QFontMetricsF(titleFont).ascent();
    // The symbol's box is centred on the first line, which the pill sets.
    const int symbolSide = static_cast<int>(std::round(stylePoints(TextStyle::title3) * 1.2));
    auto* symbol = new SymbolColumn(item.symbol, symbolSide, this);
    auto* symbolBox = new QVBoxLayout;
    symbolBox->setContentsMargins(0, std::max(0, (m_pill->sizeHint().height() - symbolSide) / 2), 0, 0);
    symbolBox->addWidget(symbol);
    symbolBox->addStretch(1);
    row->addLayout(symbolBox);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(8);
    auto* title = new TextLabel(item.title, this);
    title->setFont(titleFont);
    // Title and pill share their first baseline.
    title->setContentsMargins(0, static_cast<int>(std::round(std::max(0.0, m_pill->baseline() - titleAscent))), 0, 0);
    firstLine->addWidget(title, 1, Qt::AlignTop);
    firstLine->addWidget(m_pill, 0, Qt::AlignTop);
    text->addLayout(firstLine);

    m_detail = new TextLabel(item.detail, this);
    m_detail->setFont(styleFont(TextStyle::callout));
    QPalette secondary = m_detail->palette();
    secondary.setColor(QPalette::WindowText, secondaryTextColor(palette()));
    m_detail->setPalette(secondary);
    m_detail->setVisible(!item.detail.isEmpty());
    text->addWidget(m_detail);
    row->addLayout(text, 1);
}

} // namespace rodad
