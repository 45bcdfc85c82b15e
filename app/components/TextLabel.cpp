#include "app/components/TextLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextOption>

#include <cmath>

namespace rodad {

namespace {

// Wider than any screen: each paragraph on one line.
constexpr double kOneLine = 1e6;
// Pen positions are sums of advances; a line that fits exactly must not break.
constexpr double kTolerance = 0.01;

bool paintsSelection(Qt::TextInteractionFlags flags)
{
    return flags & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
}

} // namespace

TextLabel::TextLabel(const QString& text, QWidget* parent, bool wrap) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(wrap);
}

void TextLabel::forget() const
{
    m_shaped = false;
    m_breaks.clear();
    m_lines.clear();
    m_brokenWidth = -1;
    m_heights.clear();
    m_hint = QSize();
}

TextLabel::Break TextLabel::breakAt(int position, int hardLine) const
{
    const QTextLine line = m_layout.lineAt(hardLine);
    int visible = position;
    while (visible > line.textStart() && m_layout.text().at(visible - 1).isSpace())
        --visible;
    return {position, line.cursorToX(position), line.cursorToX(visible), hardLine};
}

void TextLabel::shape() const
{
    if (m_shaped && m_shapedText == text() && m_shapedFont == font() && m_shapedWrap == wordWrap())
        return;
    forget();
    m_shapedText = text();
    m_shapedFont = font();
    m_shapedWrap = wordWrap();
    m_shaped = true;
    m_natural = 0;
    m_leading = QFontMetricsF(m_shapedFont).leading();

    QString shown = m_shapedText;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout.setText(shown);
    m_layout.setFont(m_shapedFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    m_layout.setTextOption(option);
    if (shown.isEmpty()) {
        m_layout.clearLayout();
        return;
    }
    // Shaped once, one paragraph per line; every later width only moves the breaks.
    m_layout.beginLayout();
    double y = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(kOneLine);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout.endLayout();

    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown);
    for (int hard = 0; hard < m_layout.lineCount(); ++hard) {
        const QTextLine line = m_layout.lineAt(hard);
        m_natural = std::max(m_natural, line.naturalTextWidth());
        const int end = line.textStart() + line.textLength();
        if (m_shapedWrap) {
            finder.setPosition(line.textStart());
            for (int at = finder.toNextBoundary(); at > 0 && at < end; at = finder.toNextBoundary()) {
                if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
                    m_breaks.push_back(breakAt(at, hard));
            }
        }
        m_breaks.push_back(breakAt(end, hard));
    }
}

double TextLabel::breakLines(double width) const
{
    shape();
    if (width == m_brokenWidth)
        return m_brokenHeight;
    m_brokenWidth = width;
    m_lines.clear();
    std::size_t next = 0;
    for (int hard = 0; hard < m_layout.lineCount(); ++hard) {
        const QTextLine line = m_layout.lineAt(hard);
        int start = line.textStart();
        double startX = 0;
        const Break* fit = nullptr;
        while (next < m_breaks.size() && m_breaks[next].hardLine == hard) {
            const Break& candidate = m_breaks[next];
            if (!m_shapedWrap || candidate.visibleEnd - startX <= width + kTolerance) {
                fit = &candidate;
                ++next;
                continue;
            }
            if (fit) {
                m_lines.push_back({start, fit->position, hard, startX, fit->visibleEnd - startX});
                start = fit->position;
                startX = fit->x;
                fit = nullptr;
                continue;
            }
            // A word wider than the line: as many letters as fit, at least one.
            QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, m_layout.text());
            letters.setPosition(start);
            int cut = letters.toNextBoundary();
            double cutX = line.cursorToX(cut);
            for (int at = letters.toNextBoundary(); at > 0 && at < candidate.position; at = letters.toNextBoundary()) {
                const double x = line.cursorToX(at);
                if (x - startX > width + kTolerance)
                    break;
                cut = at;
                cutX = x;
            }
            m_lines.push_back({start, cut, hard, startX, cutX - startX});
            start = cut;
            startX = cutX;
        }
        const double lineWidth = fit ? fit->visibleEnd - startX : 0;
        m_lines.push_back({start, line.textStart() + line.textLength(), hard, startX, lineWidth});
    }
    // Placed as QLabel places plain text: the leading above each line, lines on whole pixels.
    double height = 0;
    m_brokenHeight = 0;
    for (Line& shown : m_lines) {
        height = std::ceil(height + m_leading);
        shown.top = height;
        height += m_layout.lineAt(shown.hardLine).height();
    }
    m_brokenHeight = height;
    return height;
}

QStringList TextLabel::lines(int width) const
{
    breakLines(std::max(0, width - horizontalFrame()));
    QStringList texts;
    for (const Line& line : m_lines)
        texts.push_back(m_layout.text().mid(line.start, line.end - line.start).trimmed());
    return texts;
}

int TextLabel::horizontalFrame() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right() + 2 * (margin() + frameWidth());
}

int TextLabel::verticalFrame() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + 2 * (margin() + frameWidth());
}

int TextLabel::heightForWidth(int width) const
{
    shape();
    for (const auto& [known, height] : m_heights) {
        if (known == width)
            return height;
    }
    const int height = static_cast<int>(std::ceil(breakLines(std::max(0, width - horizontalFrame())))) + verticalFrame();
    if (m_heights.size() >= 4)
        m_heights.erase(m_heights.begin());
    m_heights.emplace_back(width, height);
    return height;
}

QSize TextLabel::sizeHint() const
{
    shape();
    if (!m_hint.isValid()) {
        int line = static_cast<int>(std::ceil(m_natural));
        if (wordWrap())
            line = std::min(line, QFontMetrics(m_shapedFont).averageCharWidth() * 80);
        const int width = line + horizontalFrame();
        m_hint = QSize(width, heightForWidth(width));
    }
    return m_hint;
}

QSize TextLabel::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    if (!wordWrap())
        return hint;
    // Narrow as the layout needs it; the words wrap.
    return {std::min(hint.width(), QFontMetrics(m_shapedFont).averageCharWidth() * 8), hint.height() > 0 ? 1 : 0};
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    if (paintsSelection(textInteractionFlags()) && (hasSelectedText() || hasFocus())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const double height = breakLines(area.width());
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
    double top = area.top();
    if (alignment & Qt::AlignBottom)
        top += area.height() - height;
    else if (alignment & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    for (const Line& line : m_lines) {
        double left = area.left();
        if (alignment & Qt::AlignRight)
            left += area.width() - line.width;
        else if (alignment & Qt::AlignHCenter)
            left += (area.width() - line.width) / 2;
        const QPointF origin(left - line.x, top + line.top - m_layout.lineAt(line.hardLine).y());
        for (const QGlyphRun& run : m_layout.glyphRuns(line.start, line.end - line.start))
            painter.drawGlyphRun(origin, run);
    }
}

void TextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange
        || event->type() == QEvent::LayoutDirectionChange)
        forget();
    QLabel::changeEvent(event);
}

} // namespace rodad
