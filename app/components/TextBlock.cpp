/*
 * Shapes a text once and then answers sizes, line texts and drawing for any width from that one
 * shaping. Setters only mark results as stale; the const methods do the work when asked.
 * breakLines drives it: it calls shape, then findBreaks if a paragraph is too wide, then
 * placeLines, and leaves the result in mutable members that height, lines and draw read. The
 * layout holds one line per paragraph, and a Line is a slice of such a paragraph, given by text
 * and pen positions. Only the last width's lines are kept, so const calls change state too.
 */
#include "app/components/TextBlock.h"

#include "app/components/AddressSpans.h"
#include "app/components/BidiControls.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <optional>

namespace rodad {

namespace {

// Wider than any screen: each paragraph on one line.
constexpr double kOneLine = 1e6;
// Pen positions are sums of advances; a line that fits exactly must not break.
constexpr double kTolerance = 0.01;
// Paragraphs up to this long are measured on their own line; longer ones by a ruler of
// lines this many letters long.
constexpr int kShortParagraph = 1024;
constexpr int kRulerColumns = 64;

} // namespace

TextBlock::TextBlock() : m_layout(std::make_unique<QTextLayout>()) {}

TextBlock::TextBlock(const QString& text, const QFont& font, bool wrap) : TextBlock()
{
    set(text, font, wrap);
}

// The map holds weak pointers, so it keeps no block alive by itself. The block handed out is const
// but its kept lines are not: rows that ask one block for different widths in turn make it break
// the lines again at each change.
std::shared_ptr<const TextBlock> TextBlock::shared(const QString& text, const QFont& font, bool wrap)
{
    // Keyed by the font itself: building its key string cost more than the look-up.
    static QHash<std::pair<QFont, QString>, std::weak_ptr<const TextBlock>> known[2];
    auto& texts = known[wrap ? 1 : 0];
    const std::pair<QFont, QString> key(font, text);
    if (std::shared_ptr<const TextBlock> found = texts.value(key).lock())
        return found;
    // Expired entries are swept only when a new text arrives and this map holds 256 or more;
    // entries still in use stay, so it can grow past that.
    if (texts.size() >= 256)
        texts.removeIf([](const auto& entry) { return entry.value().expired(); });
    auto made = std::make_shared<const TextBlock>(text, font, wrap);
    texts.insert(key, made);
    return made;
}

void TextBlock::set(const QString& text, const QFont& font, bool wrap)
{
    // An unchanged text keeps its shaping and its lines. Otherwise nothing is shaped here, so
    // several changes before the next question cost one shaping.
    if (m_shaped && text == m_text && font == m_font && wrap == m_wrap)
        return;
    m_text = text;
    m_font = font;
    m_wrap = wrap;
    m_shaped = false;
}

void TextBlock::setMaximumLines(int lines)
{
    if (lines == m_maximumLines)
        return;
    m_maximumLines = lines;
    // -1 stands for no width, so the next breakLines builds the lines again. The shaping and the
    // possible breaks stay, as the line limit affects neither.
    m_brokenWidth = -1;
}

void TextBlock::setEvenlySpaced(bool even)
{
    if (even == m_evenlySpaced)
        return;
    m_evenlySpaced = even;
    m_brokenWidth = -1;
}

// Steps back over the spaces before the break, but not past the paragraph's start. In "one two"
// the break at 4 has its visible end at 3: the space takes part in where the next line starts, not
// in whether this one fits.
TextBlock::Break TextBlock::breakAt(int position, int hardLine) const
{
    const QTextLine line = m_layout->lineAt(hardLine);
    int visible = position;
    while (visible > line.textStart() && m_layout->text().at(visible - 1).isSpace())
        --visible;
    return {position, xAt(hardLine, position), xAt(hardLine, visible), hardLine};
}

const TextBlock::Ruler& TextBlock::ruler(int hardLine) const
{
    // New slots are null until their paragraph is measured. The rulers sit behind pointers, so a
    // reference returned earlier survives this resize.
    if (m_rulers.size() <= std::size_t(hardLine))
        m_rulers.resize(std::size_t(hardLine) + 1);
    std::unique_ptr<Ruler>& made = m_rulers[std::size_t(hardLine)];
    if (made)
        return *made;
    made = std::make_unique<Ruler>();
    const QTextLine paragraph = m_layout->lineAt(hardLine);
    // The same letters in the same font shape to the same advances: only where the
    // lines end differs, and pen positions are exact sums of them.
    made->layout.setText(m_layout->text().mid(paragraph.textStart(), paragraph.textLength()));
    made->layout.setFont(m_font);
    QTextOption option = m_layout->textOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    made->layout.setTextOption(option);
    hideBidiControls(made->layout);
    made->layout.setCacheEnabled(true);
    made->layout.beginLayout();
    double offset = 0;
    for (QTextLine line = made->layout.createLine(); line.isValid(); line = made->layout.createLine()) {
        line.setNumColumns(kRulerColumns);
        made->starts.push_back(line.textStart());
        made->offsets.push_back(offset);
        offset += line.cursorToX(line.textStart() + line.textLength());
    }
    made->layout.endLayout();
    return *made;
}

double TextBlock::xAt(int hardLine, int position) const
{
    const QTextLine paragraph = m_layout->lineAt(hardLine);
    if (paragraph.textLength() <= kShortParagraph)
        return paragraph.cursorToX(position);
    const Ruler& measure = ruler(hardLine);
    const int local = position - paragraph.textStart();
    const auto after = std::upper_bound(measure.starts.begin(), measure.starts.end(), local);
    const std::size_t line = after == measure.starts.begin() ? 0 : std::size_t(after - measure.starts.begin() - 1);
    return measure.offsets[line] + measure.layout.lineAt(int(line)).cursorToX(local);
}

void TextBlock::shape() const
{
    if (m_shaped)
        return;
    m_shaped = true;
    m_breaksFound = false;
    m_breaks.clear();
    m_lines.clear();
    m_rulers.clear();
    m_brokenWidth = -1;
    m_natural = 0;
    m_leading = QFontMetricsF(m_font).leading();
    m_averageCharWidth = QFontMetrics(m_font).averageCharWidth();

    QString shown = m_text;
    // QTextLayout ends a line at a line separator, not at '\n'. One character replaces one, so
    // positions in the layout's text are also positions in m_text.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout->setText(shown);
    m_layout->setFont(m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // The direction Qt would find itself, found once: left to Qt, every position asked
    // on a line ending in spaces reads the text again for it.
    option.setTextDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_layout->setTextOption(option);
    m_layout->clearFormats();
    hideBidiControls(*m_layout);
    // Without the cache Qt drops the glyphs once laid out and shapes the text again for
    // every position asked and every paint.
    m_layout->setCacheEnabled(true);
    // An empty text has no lines at all: its natural width and its height stay 0, and the loops
    // over lineCount() do nothing.
    if (shown.isEmpty()) {
        m_layout->clearLayout();
        return;
    }
    // Shaped once, one paragraph per line; every later width only moves the breaks.
    m_layout->beginLayout();
    double y = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(kOneLine);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();

    for (int hard = 0; hard < m_layout->lineCount(); ++hard)
        m_natural = std::max(m_natural, m_layout->lineAt(hard).naturalTextWidth());
}

// Fills m_breaks paragraph by paragraph in rising position, which breakLines relies on to walk the
// list once with a single index. Each paragraph's own end comes last, as a break that is there
// even when no other is.
void TextBlock::findBreaks() const
{
    if (m_breaksFound)
        return;
    m_breaksFound = true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_layout->text());
    // An address stays whole: it moves to the next line, and only one wider than the
    // line breaks, between letters, as any such word.
    AddressSpans addresses(m_layout->text());
    for (int hard = 0; hard < m_layout->lineCount(); ++hard) {
        const QTextLine line = m_layout->lineAt(hard);
        const int end = line.textStart() + line.textLength();
        if (m_wrap) {
            finder.setPosition(line.textStart());
            for (int at = finder.toNextBoundary(); at > 0 && at < end; at = finder.toNextBoundary()) {
                if ((finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) && addresses.startCutAt(at) < 0)
                    m_breaks.push_back(breakAt(at, hard));
            }
        }
        m_breaks.push_back(breakAt(end, hard));
    }
}

void TextBlock::breakLines(double width) const
{
    shape();
    if (width == m_brokenWidth)
        return;
    m_brokenWidth = width;
    m_lines.clear();
    // The tolerance matters most when the width asked for is the natural width itself, as in
    // drawCentred: rounding must not push the last word down.
    if (!m_wrap || width + kTolerance >= m_natural) {
        // Every paragraph fits: no need to know where its lines could break.
        for (int hard = 0; hard < m_layout->lineCount(); ++hard) {
            const QTextLine line = m_layout->lineAt(hard);
            m_lines.push_back({line.textStart(), line.textStart() + line.textLength(), hard, 0, line.naturalTextWidth()});
        }
        placeLines();
        return;
    }
    findBreaks();
    std::size_t next = 0;
    // Found once: each finder reads the whole text.
    std::optional<QTextBoundaryFinder> letters;
    for (int hard = 0; hard < m_layout->lineCount(); ++hard) {
        const QTextLine line = m_layout->lineAt(hard);
        int start = line.textStart();
        double startX = 0;
        // Points into m_breaks, which must not change while the lines are built.
        const Break* fit = nullptr;
        while (next < m_breaks.size() && m_breaks[next].hardLine == hard) {
            const Break& candidate = m_breaks[next];
            // Takes breaks as long as they fit and remembers the last. At width 100 with visible
            // ends 40, 90 and 130, the first two fit and the third does not, so the line ends at
            // the second. The third is then tried again from the new start: if that is at 94, it
            // needs only 36 and fits.
            if (!m_wrap || candidate.visibleEnd - startX <= width + kTolerance) {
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
            if (!letters)
                letters.emplace(QTextBoundaryFinder::Grapheme, m_layout->text());
            // The first letter is taken without measuring it, so the start moves on even at width
            // 0. The index next stays where it is: the rest of the word is tried against the same
            // break from the new start.
            letters->setPosition(start);
            int cut = letters->toNextBoundary();
            double cutX = xAt(hard, cut);
            for (int at = letters->toNextBoundary(); at > 0 && at < candidate.position; at = letters->toNextBoundary()) {
                const double x = xAt(hard, at);
                if (x - startX > width + kTolerance)
                    break;
                cut = at;
                cutX = x;
            }
            m_lines.push_back({start, cut, hard, startX, cutX - startX});
            start = cut;
            startX = cutX;
        }
        // The loop leaves a paragraph only after taking its last break, which is its end, so fit
        // holds that break here.
        const double lineWidth = fit ? fit->visibleEnd - startX : 0;
        m_lines.push_back({start, line.textStart() + line.textLength(), hard, startX, lineWidth});
    }
    placeLines();
}

void TextBlock::placeLines() const
{
    // Dropped first, because draw and lines take a present m_cut to mean that the last line was
    // cut for this width.
    m_cut.reset();
    if (m_maximumLines > 0 && int(m_lines.size()) > m_maximumLines) {
        m_lines.resize(std::size_t(m_maximumLines));
        Line& last = m_lines.back();
        // simplified() turns line separators into single spaces, so the paragraphs after the cut
        // run on in the last line until the ellipsis.
        const QString rest = m_layout->text().mid(last.start).simplified();
        const QString cut = QFontMetricsF(m_font).elidedText(rest, Qt::ElideRight, m_brokenWidth);
        m_cut = std::make_unique<QTextLayout>(cut, m_font);
        hideBidiControls(*m_cut);
        m_cut->beginLayout();
        QTextLine line = m_cut->createLine();
        line.setLineWidth(kOneLine);
        m_cut->endLayout();
        last.end = int(m_layout->text().size());
        // The cut line has its own layout that starts at pen position 0, not somewhere inside a
        // paragraph.
        last.x = 0;
        last.width = line.naturalTextWidth();
    }
    const double spacing = QFontMetricsF(m_font).lineSpacing();
    double height = 0;
    for (Line& shown : m_lines) {
        if (m_evenlySpaced) {
            // On the pixel row QPainter::drawText would put it.
            shown.top = std::floor(height);
            height += spacing;
        } else {
            height = std::ceil(height + m_leading);
            shown.top = height;
            height += m_layout->lineAt(shown.hardLine).height();
        }
    }
    m_brokenHeight = height;
}

double TextBlock::naturalWidth() const
{
    shape();
    return m_natural;
}

// With an average character of 7, a natural width of 612.3 gives 613 on one line, and 560 when
// wrapping. The minimum is then 56, while a text 18 wide keeps 18 for both.
int TextBlock::preferredWidth() const
{
    shape();
    const int line = static_cast<int>(std::ceil(m_natural));
    return m_wrap ? std::min(line, m_averageCharWidth * 80) : line;
}

int TextBlock::minimumWidth() const
{
    return m_wrap ? std::min(preferredWidth(), m_averageCharWidth * 8) : preferredWidth();
}

double TextBlock::height(double width) const
{
    breakLines(width);
    return m_brokenHeight;
}

double TextBlock::firstBaseline() const
{
    shape();
    // The rounded leading is the top placeLines gives the first line when lines are not evenly
    // spaced.
    return m_layout->lineCount() > 0 ? std::ceil(m_leading) + m_layout->lineAt(0).ascent() : 0;
}

int TextBlock::pixelHeight(double width) const
{
    return static_cast<int>(std::ceil(height(width)));
}

QStringList TextBlock::lines(double width) const
{
    breakLines(width);
    QStringList texts;
    for (const Line& line : m_lines)
        texts.push_back(m_layout->text().mid(line.start, line.end - line.start).trimmed());
    // m_cut exists only when there is a last line to replace, so back() is valid.
    if (m_cut)
        texts.back() = m_cut->text();
    return texts;
}

void TextBlock::draw(QPainter& painter, const QRectF& area, Qt::Alignment alignment) const
{
    breakLines(area.width());
    // Only the lines the painter can reach: a long text has thousands.
    QRectF reach(-kOneLine, -kOneLine, 2 * kOneLine, 2 * kOneLine);
    // The device's rectangle is mapped back through the painter's transform, so that it can be
    // compared with area in the same coordinates.
    if (const QPaintDevice* device = painter.device(); device && device->width() > 0 && device->height() > 0)
        reach = painter.transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        reach &= painter.clipBoundingRect();
    // Generous by one unit, so a line partly inside the reach is not skipped.
    const double lineHeight = QFontMetricsF(m_font).height() + m_leading + 1;
    for (const Line& line : m_lines) {
        if (area.top() + line.top + lineHeight < reach.top())
            continue;
        // Tops only grow from line to line, so no later line can be in reach either.
        if (area.top() + line.top > reach.bottom())
            break;
        double left = area.left();
        if (alignment & Qt::AlignRight)
            left += area.width() - line.width;
        else if (alignment & Qt::AlignHCenter)
            left += (area.width() - line.width) / 2;
        if (m_cut && &line == &m_lines.back()) {
            m_cut->lineAt(0).draw(&painter, QPointF(left, area.top() + line.top));
            continue;
        }
        const QTextLine hard = m_layout->lineAt(line.hardLine);
        // Glyphs keep their place in the paragraph's layout, so the origin is moved back by it. A
        // line starting at pen position 94 of a paragraph at y 30, wanted at (10, 45), gets the
        // origin (-84, 15).
        const QPointF origin(left - line.x, area.top() + line.top - hard.y());
        // A whole paragraph on one line draws directly; part of one goes glyph run by run.
        if (line.start == hard.textStart() && line.end == hard.textStart() + hard.textLength()) {
            hard.draw(&painter, origin);
            continue;
        }
        for (const QGlyphRun& run : m_layout->glyphRuns(line.start, line.end - line.start))
            painter.drawGlyphRun(origin, run);
    }
}

void TextBlock::draw(QPainter& painter, const QPointF& topLeft, double width) const
{
    // height() breaks the lines at this width, and the other draw finds them ready.
    draw(painter, QRectF(topLeft, QSizeF(width, height(width))));
}

// At the natural width only new lines break. Only the centre of area counts: a text larger than it
// hangs over equally on both sides.
void drawCentred(QPainter& painter, const TextBlock& text, const QRectF& area)
{
    const double width = text.naturalWidth();
    const double height = text.height(width);
    text.draw(painter, QRectF(area.center().x() - width / 2, area.center().y() - height / 2, width, height),
              Qt::AlignHCenter);
}

} // namespace rodad
