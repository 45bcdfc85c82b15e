/*
 * Draws one symbol in the middle of a widget whose size is fixed at construction. A plain colour
 * is painted directly; the gradient goes through an off-screen image first, because it must show
 * only where the symbol has ink.
 */
#include "app/pages/SymbolView.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rodad {

SymbolView::SymbolView(const QString& symbol, const QColor& colour, double side, int frameWidth, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_colour(colour), m_side(side)
{
    const int height = static_cast<int>(std::ceil(side));
    // A side of 15.5 without a frame width gives 16 by 16; a frame of 24 gives 24 by 16.
    setFixedSize(std::max(frameWidth, height), height);
}

void SymbolView::setSymbol(const QString& symbol, const QColor& colour)
{
    if (symbol == m_symbol && colour == m_colour)
        return;
    m_symbol = symbol;
    m_colour = colour;
    update();
}

void SymbolView::setBrandGradient(bool gradient)
{
    m_gradient = gradient;
    update();
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box((width() - m_side) / 2, (height() - m_side) / 2, m_side, m_side);
    if (!m_gradient) {
        paintSymbol(painter, m_symbol, box, m_colour);
        return;
    }
    // The shape as a mask, then the gradient through it.
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    // The mask has device pixels, 48 by 32 for a 24 by 16 widget at ratio 2, and setting the ratio
    // lets it be drawn in widget coordinates.
    QImage mask(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels.
    mask.fill(Qt::transparent);
    {
        QPainter shape(&mask);
        shape.setRenderHint(QPainter::Antialiasing);
        paintSymbol(shape, m_symbol, box, Qt::black);
        // SourceIn keeps the gradient only where the symbol is already opaque.
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(QRectF(rect()), brandGradient(box));
    }
    painter.drawImage(QPointF(0, 0), mask);
}

} // namespace rodad
