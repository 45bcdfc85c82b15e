/*
 * Draws plain text itself, line by line, instead of leaving it to QLabel. Height and painting both
 * take their lines from shownLines(), which caches the result of layOut(), so the reserved height
 * fits what is drawn. The cache knows only width and text, which is why changeEvent() has to drop
 * it when the font changes.
 */
#include "app/pages/ElidedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace rodad {

ElidedLabel::ElidedLabel(const QString& text, int maxLines, Qt::TextElideMode mode, QWidget* parent)
    : QLabel(text, parent), m_maxLines(std::max(1, maxLines)), m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList ElidedLabel::shownLines(int width) const
{
    if (width == m_cachedWidth && text() == m_cachedText)
        return m_cachedLines;
    m_cachedWidth = width;
    m_cachedText = text();
    m_cachedLines = layOut(width);
    return m_cachedLines;
}

QStringList ElidedLabel::layOut(int width) const
{
    const QFontMetricsF metrics(font());
    const QString whole = text();
    // The elide mode counts only here; text over several lines is cut at its end.
    if (m_maxLines == 1 || width <= 0)
        return {metrics.elidedText(whole, m_mode, std::max(0, width))};

    QStringList lines;
    QTextLayout layout(whole, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With three lines allowed, the first two keep their wrapped text and the third gets the
        // whole remainder from its start. simplified() turns line breaks in it into spaces, so it
        // can be drawn as one line.
        if (lines.size() == m_maxLines - 1) {
            // The last allowed line takes everything left, cut to fit.
            lines << metrics.elidedText(whole.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << whole.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int ElidedLabel::heightForWidth(int width) const
{
    // One line is equally high at any width, so no layout is needed.
    if (m_maxLines == 1)
        return static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing()));
    const auto lines = static_cast<double>(std::max<qsizetype>(1, shownLines(width).size()));
    return static_cast<int>(std::ceil(lines * QFontMetricsF(font()).lineSpacing()));
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The spare pixel on top of the rounded-up width keeps text at its preferred size from being
    // elided.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 1,
            static_cast<int>(std::ceil(metrics.lineSpacing()))};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the label freely; the text is then elided.
    return {0, static_cast<int>(std::ceil(QFontMetricsF(font()).lineSpacing()))};
}

void ElidedLabel::changeEvent(QEvent* event)
{
    // No real width equals -1, so the next shownLines() lays the text out again.
    if (event->type() == QEvent::FontChange)
        m_cachedWidth = -1;
    QLabel::changeEvent(event);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    double baseline = metrics.ascent();
    for (const QString& line : shownLines(width())) {
        painter.drawText(QPointF(0, baseline), line);
        baseline += metrics.lineSpacing();
    }
}

} // namespace rodad
