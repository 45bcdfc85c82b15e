/*
 * Paints a push button as a capsule with a centred label and an optional symbol. State such as
 * pressed, hovered, disabled or focused is read at paint time and turned into colours, and the
 * capsule picture is cached by those colours. The same shaped label serves the size hint and the
 * painting, so the room asked for matches what is drawn. Setters and hover events just store a
 * value and request an update.
 */
#include "app/components/CapsuleButton.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/NineSlice.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rodad {

namespace {

void drawCapsule(QPainter& painter, const QRectF& area, const QColor& fill, const QColor& border)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset centres the one-unit border stroke inside the area; on the edge itself,
    // half of it would be clipped.
    const QRectF bounds = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, fill);
    // An invalid colour means no border, which is how the prominent style asks for none.
    if (border.isValid()) {
        painter.setPen(QPen(border, 1));
        painter.drawPath(capsule);
    }
}

// The capsule drawn once per size, colours and pixel ratio: antialiasing its path was
// most of a button's paint, and a window shows the same few buttons again and again.
QPixmap capsulePicture(const QSize& size, const QColor& fill, const QColor& border, double ratio)
{
    // Every input of the drawing has to be in this key, or two different capsules would share one
    // picture. The colours include their alpha, which is all that separates the bordered style's
    // hover and pressed fills.
    QByteArray key("capsule:");
    key += QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + ':'
           + QByteArray::number(fill.rgba()) + ':' + QByteArray::number(border.isValid() ? border.rgba() : 0) + '@'
           + QByteArray::number(ratio);
    return cachedPicture(key, size, ratio, [&](QPainter& painter) {
        drawCapsule(painter, QRectF(QPointF(0, 0), QSizeF(size)), fill, border);
    });
}

} // namespace

CapsuleButton::CapsuleButton(const QString& text, Style style, Size size, QWidget* parent)
    : QPushButton(text, parent), m_style(style), m_size(size)
{
    setFont(systemFont(stylePoints(TextStyle::body), style == Style::prominent ? QFont::DemiBold : QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

double CapsuleButton::controlHeight() const
{
    return m_size == Size::large ? 32 : 24;
}

void CapsuleButton::setSymbol(const QString& name)
{
    m_symbol = name;
    // A symbol widens the button, so the layout has to ask for the size again; a new tint needs no
    // more than a repaint.
    updateGeometry();
    update();
}

void CapsuleButton::setTint(const QColor& colour)
{
    m_tint = colour;
    update();
}

const TextBlock& CapsuleButton::label() const
{
    // Comparing text and font at each use catches changes made through the base class, such as
    // setText, without overriding them.
    if (!m_label || m_label->text() != text() || m_label->font() != font())
        m_label = TextBlock::shared(text(), font(), false);
    return *m_label;
}

QColor CapsuleButton::tint() const
{
    return m_tint.isValid() ? m_tint : brandAccent();
}

double CapsuleButton::symbolWidth() const
{
    // The symbol's box is a square as high as a line of the button's font, so it grows with the
    // text.
    return m_symbol.isEmpty() ? 0 : QFontMetricsF(font()).height();
}

QSize CapsuleButton::sizeHint() const
{
    const double padding = m_size == Size::large ? 20 : 14;
    const double gap = m_symbol.isEmpty() ? 0 : 6;
    const double width = symbolWidth() + gap + label().naturalWidth() + 2 * padding;
    // The width is at least 2.5 times the height, so short words still give a capsule: a regular
    // button with a label 20 wide needs 48 but gets 60, while a label 50 wide gets 78.
    return {static_cast<int>(std::ceil(std::max(width, controlHeight() * 2.5))),
            static_cast<int>(controlHeight())};
}

void CapsuleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QColor fill;
    QColor ink;
    if (m_style == Style::prominent) {
        fill = tint();
        ink = Qt::white;
        // Pressed wins over hovered, as the pointer is normally over the button during a press.
        if (isDown())
            fill = fill.darker(118);
        else if (m_hovered)
            fill = fill.lighter(108);
    } else {
        fill = primaryColor(palette(), isDown() ? 0.16 : (m_hovered ? 0.11 : 0.07));
        ink = palette().color(QPalette::ButtonText);
    }
    if (!isEnabled()) {
        // The fill's alpha is scaled because a bordered fill is already faint: 0.07 drops to about
        // 0.03. The ink is set to half opacity outright.
        fill.setAlphaF(fill.alphaF() * 0.45f);
        ink.setAlphaF(0.5f);
    }
    const QColor border = m_style == Style::bordered ? primaryColor(palette(), 0.12) : QColor();
    // Pictures fit raster painting on whole pixels; anything else (a PDF) draws the path.
    if (canDrawNineSlice(painter, rect(), 0)) {
        painter.drawPixmap(0, 0, capsulePicture(size(), fill, border, painter.device()->devicePixelRatio()));
    } else {
        painter.save();
        drawCapsule(painter, QRectF(rect()), fill, border);
        painter.restore();
    }
    if (hasFocus()) {
        // The focus ring keeps the brand accent even when the button has its own tint. It is drawn
        // over the capsule on each paint and so stays out of the cached picture.
        QColor ring = brandAccent();
        ring.setAlphaF(0.5f);
        painter.setPen(QPen(ring, 2));
        painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), bounds.height() / 2 - 1, bounds.height() / 2 - 1);
    }
    painter.setPen(ink);
    const TextBlock& shown = label();
    if (m_symbol.isEmpty()) {
        drawCentred(painter, shown, bounds);
        return;
    }
    // Symbol and text centred together.
    const double symbol = symbolWidth();
    const double gap = 6;
    // With a symbol of 16 and a label of 40 the content is 62 wide, so it starts 31 left of the
    // centre and the label's box is exactly 40 wide. The gap of 6 must match the one in sizeHint.
    const double content = symbol + gap + shown.naturalWidth();
    const double left = bounds.center().x() - content / 2;
    paintSymbol(painter, m_symbol, QRectF(left, bounds.center().y() - symbol / 2, symbol, symbol), ink);
    drawCentred(painter, shown, QRectF(left + symbol + gap, bounds.top(), content - symbol - gap, bounds.height()));
}

void CapsuleButton::enterEvent(QEnterEvent* event)
{
    // The flag is kept for paintEvent, which picks the hover fill from it; the base class still
    // gets the event for its own handling.
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void CapsuleButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

} // namespace rodad
