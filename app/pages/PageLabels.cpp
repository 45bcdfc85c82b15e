#include "app/pages/PageLabels.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Symbols.h"

#include "app/components/DetailLine.h"
#include "app/components/TextLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace rodad {

QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent, bool wrap)
{
    return styledLabel(text, styleFont(style), parent, wrap);
}

QLabel* styledLabel(const QString& text, const QFont& font, QWidget* parent, bool wrap)
{
    auto* label = new TextLabel(text, parent, wrap);
    label->setFont(font);
    return label;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void makeSecondary(QWidget* widget)
{
    setTextColour(widget, secondaryTextColor(widget->palette()));
}

double symbolSide(const QFont& font)
{
    return std::round(fontPoints(font) * 1.15);
}

QWidget* detailGrid(const std::vector<std::pair<QString, QString>>& lines, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    for (const auto& [label, value] : lines)
        DetailLine::addTo(*grid, label, value);
    return holder;
}

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, const QFont& font, const QColor& symbolColour,
                         std::optional<QColor> textColour, QWidget* parent)
    : QWidget(parent),
      m_symbol(symbol),
      m_colour(symbolColour),
      m_side(symbolSide(font)),
      // Centred on the first line.
      m_top(std::max(0, static_cast<int>(std::round((QFontMetricsF(font).height() - m_side) / 2))))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const int box = static_cast<int>(std::ceil(m_side));
    row->addSpacerItem(new QSpacerItem(box, m_top + box, QSizePolicy::Fixed, QSizePolicy::Fixed));
    m_text = styledLabel(text, font, this);
    if (textColour)
        setTextColour(m_text, *textColour);
    row->addWidget(m_text, 1, Qt::AlignTop);
    setAccessibleName(text);
}

void SymbolLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double box = std::ceil(m_side);
    paintSymbol(painter, m_symbol, QRectF((box - m_side) / 2, m_top + (box - m_side) / 2, m_side, m_side), m_colour);
}

void SymbolLabel::setSpacing(int spacing)
{
    static_cast<QHBoxLayout*>(layout())->setSpacing(spacing);
}

} // namespace rodad
