/*
 * Shapes a text once, with each paragraph on a single very long line, and records every point
 * where a line may end. For a given width, broken() walks those points and stores lines as text
 * ranges with an offset into the long line; height(), lines() and draw() all read that result.
 * Shaped texts sit in a process-wide table shared between objects, and each object also keeps its
 * last few widths. Neither store is locked, so all use belongs on one thread.
 */
#include "app/pages/ShapedText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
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
// Counts distinct strings, not string and font pairs. The table is emptied as a whole once it has
// grown past this.
constexpr qsizetype kKeptTexts = 512;

} // namespace

// The part that does not depend on width, shared as const once built. The breaks are ordered by
// paragraph and then by position, and broken() relies on that order to pass over them once.
struct ShapedText::Shaped {
    // Where a line may end: the text position after it, the pen position there and
    // where its visible text ends (trailing spaces hang past the line).
    struct Break {
        int position;
        double x;
        double visibleEnd;
        int paragraph;
    };

    Shaped(const QString& text, const QFont& font);
    Break breakAt(int position, int paragraph) const;

    QTextLayout layout;
    std::vector<Break> breaks;
    double natural = 0;
    double leading = 0;
    int averageCharWidth = 0;
};

ShapedText::Shaped::Shaped(const QString& text, const QFont& font)
    : leading(QFontMetricsF(font).leading()), averageCharWidth(QFontMetrics(font).averageCharWidth())
{
    QString shown = text;
    // QTextLayout ends a line at a line separator, not at a newline. The swap is one character for
    // one, so positions match the original text.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(QGuiApplication::layoutDirection());
    layout.setTextOption(option);
    // An empty text has no lines and no breaks, which gives it a height and preferred width of 0.
    if (shown.isEmpty())
        return;
    // Each paragraph on one line; every width later only moves the breaks.
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kOneLine);
        // Paragraphs are stacked only to give each its own y; draw() subtracts it again.
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();

    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown);
    for (int paragraph = 0; paragraph < layout.lineCount(); ++paragraph) {
        const QTextLine line = layout.lineAt(paragraph);
        natural = std::max(natural, line.naturalTextWidth());
        const int end = line.textStart() + line.textLength();
        finder.setPosition(line.textStart());
        // toNextBoundary() returns -1 when there is no further boundary. The paragraph's end is
        // left out of the loop and added after it, so even an empty paragraph has one break.
        for (int at = finder.toNextBoundary(); at > 0 && at < end; at = finder.toNextBoundary()) {
            if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
                breaks.push_back(breakAt(at, paragraph));
        }
        breaks.push_back(breakAt(end, paragraph));
    }
}

ShapedText::Shaped::Break ShapedText::Shaped::breakAt(int position, int paragraph) const
{
    const QTextLine line = layout.lineAt(paragraph);
    // Steps back over trailing spaces, but not past the start of the paragraph. With letters 7
    // wide and spaces 4, the break after "ab " has x 18 and visibleEnd 14: the line needs 14, and
    // the next one starts at 18.
    int visible = position;
    while (visible > line.textStart() && layout.text().at(visible - 1).isSpace())
        --visible;
    return {position, line.cursorToX(position), line.cursorToX(visible), paragraph};
}

ShapedText::ShapedText(const QString& text, const QFont& font) : m_text(text), m_font(font) {}

const ShapedText::Shaped& ShapedText::shaped() const
{
    if (m_shaped)
        return *m_shaped;
    // Rows keep what they hold; the few hundred texts of the program fit easily.
    static QHash<QString, std::vector<std::shared_ptr<const Shaped>>> known;
    // Clearing must come before the reference below is taken, or that reference would dangle.
    // Objects that already hold a shaped text keep it alive through their shared pointer.
    if (known.size() > kKeptTexts)
        known.clear();
    // The hash key is the text alone; the few fonts used with it are told apart by comparing each
    // layout's font.
    std::vector<std::shared_ptr<const Shaped>>& sameText = known[m_text];
    for (const std::shared_ptr<const Shaped>& candidate : sameText) {
        if (candidate->layout.font() == m_font) {
            m_shaped = candidate;
            return *m_shaped;
        }
    }
    m_shaped = sameText.emplace_back(std::make_shared<const Shaped>(m_text, m_font));
    return *m_shaped;
}

// The reference points into m_widths, so it holds only until a call with a width that is not yet
// kept, which may erase or move entries.
const ShapedText::Broken& ShapedText::broken(int width) const
{
    const Shaped& text = shaped();
    for (const Broken& known : m_widths) {
        if (known.width == width)
            return known;
    }
    // Drops the width that was added first, not the one used least recently.
    if (m_widths.size() >= kKeptWidths)
        m_widths.erase(m_widths.begin());
    Broken& result = m_widths.emplace_back(Broken{width, 0, {}});
    std::vector<Line>& lines = result.lines;
    std::size_t next = 0;
    // Fills each line greedily. At width 50, with breaks whose visibleEnd is 30, 48, 70 and x is
    // 34, 52, 74, the first two fit and the third does not; the line ends at the second, startX
    // becomes 52, and the third is tried again as 70 - 52 = 18. Only a break that fits advances
    // next, so none is skipped.
    for (int paragraph = 0; paragraph < text.layout.lineCount(); ++paragraph) {
        const QTextLine whole = text.layout.lineAt(paragraph);
        int start = whole.textStart();
        double startX = 0;
        const Shaped::Break* fit = nullptr;
        while (next < text.breaks.size() && text.breaks[next].paragraph == paragraph) {
            const Shaped::Break& candidate = text.breaks[next];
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
                QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text.layout.text());
                letters.setPosition(start);
                // Taken before any width check, so the cut moves forward even at width 0 and the
                // loop ends. Grapheme boundaries keep an accent with its letter. At width 20 with
                // letters 7 wide, 7 and 14 fit and 21 does not, so the line takes two letters.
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
        // The rest of the paragraph, added even if it is empty, so a blank line in the text keeps
        // its height.
        lines.push_back({start, whole.textStart() + whole.textLength(), paragraph, startX, 0});
    }
    // Placed as a label places plain text: the leading above each line, lines on whole pixels.
    double height = 0;
    // With leading 1.2 and line height 15.4, the first top is 2 and the second is ceil(17.4 + 1.2)
    // = 19; the text ends at 34.4, which gives a height of 35.
    for (Line& line : lines) {
        height = std::ceil(height + text.leading);
        line.top = height;
        height += text.layout.lineAt(line.paragraph).height();
    }
    result.height = static_cast<int>(std::ceil(height));
    return result;
}

int ShapedText::preferredWidth() const
{
    const Shaped& text = shaped();
    // A natural width of 812.3 rounds up to 813, and an average character of 7 caps it at 560.
    return std::min(static_cast<int>(std::ceil(text.natural)), text.averageCharWidth * 80);
}

int ShapedText::minimumWidth() const
{
    // A text shorter than eight average characters asks for no more than its own width.
    return std::min(preferredWidth(), shaped().averageCharWidth * 8);
}

int ShapedText::height(int width) const
{
    return broken(width).height;
}

QStringList ShapedText::lines(int width) const
{
    QStringList texts;
    for (const Line& line : broken(width).lines)
        texts.push_back(shaped().layout.text().mid(line.start, line.end - line.start).trimmed());
    return texts;
}

void ShapedText::draw(QPainter& painter, const QPoint& topLeft, int width) const
{
    const QTextLayout& layout = shaped().layout;
    for (const Line& line : broken(width).lines) {
        // Glyph runs keep their place in the long line, so the origin moves back by the line's
        // offset. For a line with x 52 and top 19 in a paragraph at y 0, drawn at (10, 5), the
        // origin is (-42, 24), and the glyph at 52 lands on 10.
        const QPointF origin(topLeft.x() - line.x, topLeft.y() + line.top - layout.lineAt(line.paragraph).y());
        for (const QGlyphRun& run : layout.glyphRuns(line.start, line.end - line.start))
            painter.drawGlyphRun(origin, run);
    }
}

} // namespace rodad
