#include "app/pages/ShapedText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {

// Wider than any screen: each paragraph on one line.
constexpr double kOneLine = 1e6;
// Pen positions are sums of advances; a line that fits exactly must not break.
constexpr double kTolerance = 0.01;
// Layouts ask for a handful of widths; the current one is among the last.
constexpr std::size_t kKeptWidths = 4;

} // namespace

ShapedText::ShapedText(const QString& text, const QFont& font) : m_text(text), m_font(font) {}

ShapedText::Break ShapedText::breakAt(int position, int paragraph) const
{
    const QTextLine line = m_layout->lineAt(paragraph);
    int visible = position;
    while (visible > line.textStart() && m_layout->text().at(visible - 1).isSpace())
        --visible;
    return {position, line.cursorToX(position), line.cursorToX(visible), paragraph};
}

void ShapedText::shape() const
{
    if (m_layout)
        return;
    QString shown = m_text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(shown, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(QGuiApplication::layoutDirection());
    m_layout->setTextOption(option);
    if (shown.isEmpty())
        return;
    m_layout->beginLayout();
    double y = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(kOneLine);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();

    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown);
    for (int paragraph = 0; paragraph < m_layout->lineCount(); ++paragraph) {
        const QTextLine line = m_layout->lineAt(paragraph);
        m_natural = std::max(m_natural, line.naturalTextWidth());
        const int end = line.textStart() + line.textLength();
        finder.setPosition(line.textStart());
        for (int at = finder.toNextBoundary(); at > 0 && at < end; at = finder.toNextBoundary()) {
            if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
                m_breaks.push_back(breakAt(at, paragraph));
        }
        m_breaks.push_back(breakAt(end, paragraph));
    }
}

const ShapedText::Broken& ShapedText::broken(int width) const
{
    shape();
    for (const Broken& known : m_widths) {
        if (known.width == width)
            return known;
    }
    if (m_widths.size() >= kKeptWidths)
        m_widths.erase(m_widths.begin());
    Broken& result = m_widths.emplace_back(Broken{width, 0, {}});
    std::vector<Line>& lines = result.lines;
    std::size_t next = 0;
    for (int paragraph = 0; paragraph < m_layout->lineCount(); ++paragraph) {
        const QTextLine whole = m_layout->lineAt(paragraph);
        int start = whole.textStart();
        double startX = 0;
        const Break* fit = nullptr;
        while (next < m_breaks.size() && m_breaks[next].paragraph == paragraph) {
            const Break& candidate = m_breaks[next];
            if (candidate.visibleEnd - startX <= width + kTolerance) {
                fit = &candidate;
                ++next;
            } else if (fit) {
                lines.push_back({start, fit->position, paragraph, startX, 0});
                start = fit->position;
                startX = fit->x;
                fit = nullptr;
            } else {
                // A word wider than the line: as many letters as fit, at least one.
                QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, m_layout->text());
                letters.setPosition(start);
                int cut = letters.toNextBoundary();
                for (int at = letters.toNextBoundary(); at > 0 && at < candidate.position;
                     at = letters.toNextBoundary()) {
                    if (whole.cursorToX(at) - startX > width + kTolerance)
                        break;
                    cut = at;
                }
                lines.push_back({start, cut, paragraph, startX, 0});
                start = cut;
                startX = whole.cursorToX(cut);
            }
        }
        lines.push_back({start, whole.textStart() + whole.textLength(), paragraph, startX, 0});
    }
    // Placed as a label places plain text: the leading above each line, lines on whole pixels.
    const double leading = QFontMetricsF(m_font).leading();
    double height = 0;
    for (Line& line : lines) {
        height = std::ceil(height + leading);
        line.top = height;
        height += m_layout->lineAt(line.paragraph).height();
    }
    result.height = static_cast<int>(std::ceil(height));
    return result;
}

int ShapedText::preferredWidth() const
{
    shape();
    return std::min(static_cast<int>(std::ceil(m_natural)), QFontMetrics(m_font).averageCharWidth() * 80);
}

int ShapedText::minimumWidth() const
{
    return std::min(preferredWidth(), QFontMetrics(m_font).averageCharWidth() * 8);
}

int ShapedText::height(int width) const
{
    return broken(width).height;
}

QStringList ShapedText::lines(int width) const
{
    QStringList texts;
    for (const Line& line : broken(width).lines)
        texts.push_back(m_layout->text().mid(line.start, line.end - line.start).trimmed());
    return texts;
}

void ShapedText::draw(QPainter& painter, const QPoint& topLeft, int width) const
{
    for (const Line& line : broken(width).lines) {
        const QPointF origin(topLeft.x() - line.x, topLeft.y() + line.top - m_layout->lineAt(line.paragraph).y());
        for (const QGlyphRun& run : m_layout->glyphRuns(line.start, line.end - line.start))
            painter.drawGlyphRun(origin, run);
    }
}

} // namespace rodad
