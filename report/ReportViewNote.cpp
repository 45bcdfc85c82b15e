/*
 * Lays out and paints a row made of a square symbol and a text beside it. The constructor fixes
 * the side of the symbol from the font, and measuring, line breaking and painting all take the
 * text's width from textWidth(), so the reported height matches what is drawn. setText() is the
 * one way the text changes afterwards; it drops the remembered heights and asks for a new layout
 * and repaint.
 */
#include "report/ReportViewNote.h"

#include "app/brand/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rodad {

namespace {
constexpr int kSpacing = 6;
} // namespace

ReportViewNote::ReportViewNote(const QString& symbol, const QColor& colour, const QFont& font, bool wraps,
                               QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_colour(colour),
      m_side(static_cast<int>(std::ceil(QFontMetricsF(font).height()))), m_text(QString(), font, wraps)
{
    // Only a wrapping note has a height that depends on its width; the other kind is fixed at its
    // hint's height.
    QSizePolicy policy(QSizePolicy::Preferred, wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
}

void ReportViewNote::setText(const QString& text)
{
    if (text == m_text.text())
        return;
    m_text.set(text, m_text.font(), m_text.wraps());
    // Heights worked out for the old text must go before updateGeometry() makes the layout ask
    // again.
    m_heights.clear();
    setAccessibleName(text);
    updateGeometry();
    update();
}

int ReportViewNote::textWidth(int width) const
{
    // With a side of 17, a row of 100 leaves 77 for the text; a row of 10 gives 0 rather than a
    // negative width.
    return std::max(0, width - m_side - kSpacing);
}

int ReportViewNote::heightForWidth(int width) const
{
    return m_heights.height(width, [this](int given) {
        return std::max(m_side, m_text.isEmpty() ? 0 : m_text.pixelHeight(textWidth(given)));
    });
}

QSize ReportViewNote::sizeHint() const
{
    const int width = m_side + kSpacing + (m_text.isEmpty() ? 0 : m_text.preferredWidth());
    return {width, heightForWidth(width)};
}

QSize ReportViewNote::minimumSizeHint() const
{
    if (!m_text.wraps())
        return sizeHint();
    // The words wrap down to a few letters; a scroll area adds up the minimum heights.
    return {m_side + kSpacing + (m_text.isEmpty() ? 0 : m_text.minimumWidth()), m_side};
}

QStringList ReportViewNote::shownLines() const
{
    return m_text.lines(textWidth(width()));
}

QRectF ReportViewNote::textRect() const
{
    const int width = textWidth(this->width());
    const double height = m_text.height(width);
    // Centred in the row, as a label centres its text.
    return {double(m_side + kSpacing), (this->height() - height) / 2, double(width), height};
}

void ReportViewNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // The picture is redrawn when the pixel ratio changes, as on a move to another screen, so it
    // stays sharp.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio)
        m_picture = symbolPixmap(m_symbol, QSize(m_side, m_side), m_colour, ratio);
    painter.drawPixmap(QPointF(0, 0), m_picture);
    painter.setPen(m_colour);
    m_text.draw(painter, textRect());
}

} // namespace rodad
