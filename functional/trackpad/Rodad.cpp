/*
 * Draws a symbol and a text on one line and keeps the widget at a fixed size computed from the
 * font and the label. set() changes the text and the tick, and resizes only when the text differs;
 * reserveWidthFor() raises the minimum text width that sizeHint() uses.
 */
#include "functional/trackpad/Rodad.h"

#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/pages/PageLabels.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {
constexpr double kSymbolGap = 4;
} // namespace

Rodad::Rodad(const QString& label, QWidget* parent) : QWidget(parent)
{
    setFont(styleFont(TextStyle::callout));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    set(label, false);
}

void Rodad::set(const QString& label, bool done)
{
    // An unchanged line costs nothing. An empty label that is not done equals the initial state,
    // so a line built that way gets its size later.
    if (label == m_label && done == m_done)
        return;
    // Compared before m_label is overwritten; the tick alone never changes the size.
    const bool relabelled = label != m_label;
    m_label = label;
    m_done = done;
    setAccessibleName(label);
    setAccessibleDescription(done ? QStringLiteral("Fatto") : QStringLiteral("Da fare"));
    if (relabelled)
        fitSize();
    update();
}

void Rodad::reserveWidthFor(const QString& widest)
{
    m_widest = widest;
    fitSize();
}

// A fixed size: a new label of the same width repaints this line without a new layout.
void Rodad::fitSize()
{
    const QSize hint = sizeHint();
    // setFixedSize() makes minimum and maximum equal, so both matching the hint means there is
    // nothing to do.
    if (minimumSize() != hint || maximumSize() != hint)
        setFixedSize(hint);
}

QSize Rodad::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const double text = std::max(metrics.horizontalAdvance(m_label), metrics.horizontalAdvance(m_widest));
    const double width = symbolSide(font()) + kSymbolGap + text;
    // Rounded up with one spare pixel so the text isn't cut: a symbol of 16, the gap of 4 and a
    // text of 60.3 give 80.3, hence 82.
    return {static_cast<int>(std::ceil(width)) + 1, static_cast<int>(std::ceil(metrics.height()))};
}

void Rodad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_done ? systemColor(SystemColor::green) : secondaryTextColor(palette());
    const QFontMetricsF metrics(font());
    const double side = symbolSide(font());
    paintSymbol(painter, m_done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                QRectF(0, (height() - side) / 2, side, side), colour);
    painter.setFont(font());
    painter.setPen(colour);
    // drawText() takes the baseline, not the top: height 18, font height 17 and ascent 13 give 0.5
    // + 13 = 13.5.
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(side + kSymbolGap, baseline), m_label);
}

} // namespace rodad
