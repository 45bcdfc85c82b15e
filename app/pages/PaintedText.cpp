/*
 * Breaks plain text into lines for any width and paints it, shaping it once. shape() cuts the text
 * into pieces on first need, breakAt() joins them into lines for a width, and placed() moves them
 * there and collects the glyph runs that paint() draws. Text with a word wider than the line goes
 * through a second layout, wrapped by Qt for that one width. The const methods fill mutable
 * caches, so one object must not be used from two threads at once.
 */
#include "app/pages/PaintedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {

// Pen positions are sums of advances; a line that fits exactly must not break.
constexpr double kTolerance = 0.01;

} // namespace

// Defaulted here and not in the header, where QTextLayout is only declared and unique_ptr could
// not delete it.
PaintedText::PaintedText() = default;

PaintedText::PaintedText(const QString& text, const QFont& font, bool wrap) : m_text(text), m_font(font), m_wrap(wrap)
{
}

PaintedText::PaintedText(PaintedText&&) noexcept = default;
PaintedText& PaintedText::operator=(PaintedText&&) noexcept = default;
PaintedText::~PaintedText() = default;

void PaintedText::setMaximumLines(int lines)
{
    // Zero, or a negative count, means no limit. The broken lines and the placement depend on the
    // limit and are dropped; the pieces do not and stay.
    m_maximumLines = std::max(0, lines);
    m_broken[0] = m_broken[1] = Broken();
    m_placedWidth = -1;
}

void PaintedText::setEvenlySpaced(bool even)
{
    m_evenlySpaced = even;
    m_broken[0] = m_broken[1] = Broken();
    m_placedWidth = -1;
}

void PaintedText::shape() const
{
    if (m_layout)
        return;
    m_layout = std::make_unique<QTextLayout>();
    // Keeps the glyphs after the layout; otherwise every paint shapes the text again.
    m_layout->setCacheEnabled(true);
    // One character replaces one, so positions in the layout are also positions in m_text.
    QString shown = m_text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout->setText(shown);
    m_layout->setFont(m_font);
    // Each piece is cut exactly where asked (a layout without wrapping would not cut).
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    m_layout->setTextOption(option);
    const QFontMetricsF metrics(m_font);
    m_leading = metrics.leading();
    m_ascent = metrics.ascent();
    m_lineSpacing = metrics.lineSpacing();
    // Empty text has no pieces, hence no lines and height 0, but its metrics are set for
    // firstBaseline().
    if (shown.isEmpty())
        return;

    // A piece ends at each place a line may end, and at each paragraph's end.
    std::vector<int> ends;
    for (int at = 0; at < shown.size(); ++at) {
        if (shown.at(at) == QChar::LineSeparator)
            ends.push_back(at + 1);
    }
    if (m_wrap) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown);
        // Returns -1 past the end, which ends the loop. "ab cd\nef" gets the ends 3, 6 and 8: "ab
        // ", "cd" with its separator, and "ef".
        for (int at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
            if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
                ends.push_back(at);
        }
    }
    ends.push_back(static_cast<int>(shown.size()));
    std::sort(ends.begin(), ends.end());

    // Shaped once for all pieces; each piece is a line of the layout, placed later.
    m_layout->beginLayout();
    int start = 0;
    bool paragraph = true;
    for (int end : ends) {
        // The same end can be listed twice, as a separator and as a break opportunity.
        if (end <= start)
            continue;
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setNumColumns(end - start);
        const int reached = line.textStart() + line.textLength();
        // Spaces at the end hang past the line: they do not count as its width.
        int visible = reached;
        while (visible > line.textStart() && shown.at(visible - 1).isSpace())
            --visible;
        const double left = line.cursorToX(line.textStart());
        const double advance = line.cursorToX(reached) - left;
        // With letters 8 wide and spaces 4, "ab " has width 16 and advance 20. A line separator
        // counts as a space here too.
        const double width = visible == reached ? advance : line.cursorToX(visible) - left;
        m_pieces.push_back({line.textStart(), reached, width, advance, line.height(), paragraph});
        paragraph = shown.at(reached - 1) == QChar::LineSeparator;
        // The next line of the layout begins where this one really ended, which need not be the
        // end asked for.
        start = reached;
    }
    m_layout->endLayout();
}

double PaintedText::naturalWidth() const
{
    shape();
    double widest = 0;
    double x = 0;
    for (const Piece& piece : m_pieces) {
        if (piece.startsParagraph)
            x = 0;
        widest = std::max(widest, x + piece.width);
        x += piece.advance;
    }
    return widest;
}

// Two slots take turns, so a third width overwrites one of them. The reference returned holds only
// until a call with another width.
const PaintedText::Broken& PaintedText::breakAt(double width) const
{
    shape();
    for (const Broken& known : m_broken) {
        if (known.width == width)
            return known;
    }
    Broken& broken = m_broken[m_nextSlot];
    m_nextSlot = 1 - m_nextSlot;
    broken = Broken();
    broken.width = width;
    breakAtPieces(broken);
    if (broken.withinWords)
        breakWithinWords(broken);
    cut(broken);
    return broken;
}

void PaintedText::breakAtPieces(Broken& broken) const
{
    double x = 0;
    for (std::size_t index = 0; index < m_pieces.size(); ++index) {
        const Piece& piece = m_pieces[index];
        // The test uses the width, the next position the advance: "ab " and "cd" share a line of
        // 36 (20 + 16), but not one of 35.
        const bool fits = !m_wrap || x + piece.width <= broken.width + kTolerance;
        if (!broken.lines.empty() && !piece.startsParagraph && fits) {
            Line& line = broken.lines.back();
            line.end = piece.end;
            line.last = index + 1;
            x += piece.advance;
            continue;
        }
        if (m_wrap && piece.width > broken.width + kTolerance) {
            // The lines gathered so far are given up; breakWithinWords() starts again from the
            // whole text.
            broken.withinWords = true;
            return;
        }
        broken.lines.push_back({piece.start, piece.end, index, index + 1, 0, 0});
        x = piece.advance;
    }
    // Placed as QLabel places plain text: the leading above each line, lines on whole
    // pixels; or evenly, a line spacing apart.
    double height = 0;
    for (Line& line : broken.lines) {
        if (m_evenlySpaced) {
            // On the pixel row QPainter::drawText would put it.
            line.top = std::floor(height);
            height += m_lineSpacing;
        } else {
            // With leading 0.5 and pieces 15.2 high, the first line is at 1 and ends at 16.2, and
            // the second is at 17, the ceiling of 16.7.
            height = std::ceil(height + m_leading);
            line.top = height;
            double tallest = 0;
            for (std::size_t index = line.first; index < line.last; ++index)
                tallest = std::max(tallest, m_pieces[index].height);
            height += tallest;
        }
        line.bottom = height;
    }
    broken.height = height;
}

void PaintedText::breakWithinWords(Broken& broken) const
{
    // Rare (a long word in a narrow column): Qt's own wrapping, shaped again for this width.
    broken.lines.clear();
    // There is one fallback layout for two cached widths, so m_fallbackWidth records which one it
    // is laid out for.
    m_fallback = std::make_unique<QTextLayout>(m_layout->text(), m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_fallback->setTextOption(option);
    m_fallback->setCacheEnabled(true);
    m_fallback->beginLayout();
    double height = 0;
    for (QTextLine line = m_fallback->createLine(); line.isValid(); line = m_fallback->createLine()) {
        line.setLineWidth(broken.width);
        height = std::ceil(height + m_leading);
        line.setPosition(QPointF(0, height));
        const double top = height;
        height += line.height();
        broken.lines.push_back({line.textStart(), line.textStart() + line.textLength(), 0, 0, top, height});
    }
    m_fallback->endLayout();
    m_fallbackWidth = broken.width;
    broken.height = height;
}

void PaintedText::cut(Broken& broken) const
{
    // Text within the limit leaves elided null, which is how lines(), placed() and paint() know
    // that nothing was cut.
    if (m_maximumLines <= 0 || static_cast<int>(broken.lines.size()) <= m_maximumLines)
        return;
    broken.lines.resize(static_cast<std::size_t>(m_maximumLines));
    Line& last = broken.lines.back();
    // The last line takes everything left.
    broken.elided = QFontMetricsF(m_font).elidedText(m_layout->text().mid(last.start).simplified(), Qt::ElideRight,
                                                     broken.width);
    last.end = static_cast<int>(m_layout->text().size());
    broken.height = last.bottom;
}

int PaintedText::height(double width) const
{
    return static_cast<int>(std::ceil(breakAt(width).height));
}

double PaintedText::exactHeight(double width) const
{
    return breakAt(width).height;
}

QStringList PaintedText::lines(double width) const
{
    const Broken& broken = breakAt(width);
    QStringList texts;
    for (const Line& line : broken.lines)
        texts << m_layout->text().mid(line.start, line.end - line.start).trimmed();
    if (!broken.elided.isNull())
        texts.back() = broken.elided;
    return texts;
}

double PaintedText::firstBaseline() const
{
    shape();
    return std::ceil(m_leading) + m_ascent;
}

QTextLayout& PaintedText::placed(const Broken& broken) const
{
    if (broken.withinWords) {
        if (m_fallbackWidth != broken.width) {
            // Only the layout is wanted here. The lines go to a scratch object, because those in
            // broken may already be cut.
            Broken again;
            again.width = broken.width;
            breakWithinWords(again);
        }
    } else if (m_placedWidth != broken.width) {
        for (const Line& line : broken.lines) {
            double x = 0;
            for (std::size_t index = line.first; index < line.last; ++index) {
                m_layout->lineAt(static_cast<int>(index)).setPosition(QPointF(x, line.top));
                x += m_pieces[index].advance;
            }
        }
    }
    QTextLayout& layout = broken.withinWords ? *m_fallback : *m_layout;
    if (m_placedWidth != broken.width || broken.withinWords) {
        // The cut line is drawn on its own.
        const int drawn = broken.lines.empty() ? 0
                          : broken.elided.isNull() ? broken.lines.back().end
                                                   : broken.lines.back().start;
        m_runs = drawn > 0 ? layout.glyphRuns(0, drawn) : QList<QGlyphRun>();
        // After the fallback m_runs holds its glyphs, so -1 makes the next paint from pieces
        // collect them again.
        m_placedWidth = broken.withinWords ? -1 : broken.width;
    }
    return layout;
}

void PaintedText::paint(QPainter& painter, const QPointF& topLeft, double width) const
{
    const Broken& broken = breakAt(width);
    if (broken.lines.empty())
        return;
    // Called for its effect on m_runs; the runs carry their own positions, so only topLeft is
    // added.
    placed(broken);
    for (const QGlyphRun& run : std::as_const(m_runs))
        painter.drawGlyphRun(topLeft, run);
    if (!broken.elided.isNull()) {
        painter.setFont(m_font);
        // drawText() takes a baseline, hence the ascent added to the line's top.
        painter.drawText(topLeft + QPointF(0, broken.lines.back().top + m_ascent), broken.elided);
    }
}

} // namespace rodad
