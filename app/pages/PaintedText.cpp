#include "app/pages/PaintedText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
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

} // namespace

PaintedText::PaintedText(const QString& text, const QFont& font, bool wrap) : m_text(text), m_font(font), m_wrap(wrap)
{
}

std::shared_ptr<const PaintedText> PaintedText::shared(const QString& text, const QFont& font, bool wrap)
{
    // Keyed by the font itself: building its key string cost more than the look-up.
    static QHash<std::pair<QFont, QString>, std::weak_ptr<const PaintedText>> known[2];
    auto& texts = known[wrap ? 1 : 0];
    const std::pair<QFont, QString> key(font, text);
    if (std::shared_ptr<const PaintedText> found = texts.value(key).lock())
        return found;
    if (texts.size() >= 256)
        texts.removeIf([](const auto& entry) { return entry.value().expired(); });
    auto made = std::make_shared<const PaintedText>(text, font, wrap);
    texts.insert(key, made);
    return made;
}

PaintedText::Break PaintedText::breakAt(int position, int paragraph) const
{
    const QTextLine line = m_layout.lineAt(paragraph);
    int visible = position;
    while (visible > line.textStart() && m_layout.text().at(visible - 1).isSpace())
        --visible;
    return {position, line.cursorToX(position), line.cursorToX(visible), paragraph};
}

void PaintedText::shape() const
{
    if (m_shaped)
        return;
    m_shaped = true;
    QString shown = m_text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout.setText(shown);
    m_layout.setFont(m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(QGuiApplication::layoutDirection());
    m_layout.setTextOption(option);
    // Without it the layout drops its glyphs after laying out, and every pen position
    // asked and every paint would shape the text again.
    m_layout.setCacheEnabled(true);
    if (shown.isEmpty())
        return;
    // The same few fonts in every row.
    static QHash<QFont, int> characters;
    auto known = characters.constFind(m_font);
    if (known == characters.constEnd())
        known = characters.insert(m_font, QFontMetrics(m_font).averageCharWidth());
    const int character = *known;
    m_layout.beginLayout();
    double y = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(kOneLine);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout.endLayout();

    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, shown);
    for (int paragraph = 0; paragraph < m_layout.lineCount(); ++paragraph) {
        const QTextLine line = m_layout.lineAt(paragraph);
        m_natural = std::max(m_natural, line.naturalTextWidth());
        const int end = line.textStart() + line.textLength();
        if (m_wrap) {
            finder.setPosition(line.textStart());
            for (int at = finder.toNextBoundary(); at > 0 && at < end; at = finder.toNextBoundary()) {
                if (finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity)
                    m_breaks.push_back(breakAt(at, paragraph));
            }
        }
        m_breaks.push_back(breakAt(end, paragraph));
    }
    m_preferred = static_cast<int>(std::ceil(m_natural));
    m_minimum = m_preferred;
    if (m_wrap) {
        m_preferred = std::min(m_preferred, character * 80);
        m_minimum = std::min(m_preferred, character * 8);
    }
}

double PaintedText::breakLines(double width) const
{
    shape();
    if (!m_wrap)
        width = kOneLine;
    if (width == m_brokenWidth)
        return m_brokenHeight;
    m_brokenWidth = width;
    m_lines.clear();
    std::size_t next = 0;
    for (int paragraph = 0; paragraph < m_layout.lineCount(); ++paragraph) {
        const QTextLine line = m_layout.lineAt(paragraph);
        int start = line.textStart();
        double startX = 0;
        const Break* fit = nullptr;
        while (next < m_breaks.size() && m_breaks[next].paragraph == paragraph) {
            const Break& candidate = m_breaks[next];
            if (candidate.visibleEnd - startX <= width + kTolerance) {
                fit = &candidate;
                ++next;
            } else if (fit) {
                m_lines.push_back({start, fit->position, paragraph, startX, 0});
                start = fit->position;
                startX = fit->x;
                fit = nullptr;
            } else {
                // A word wider than the line: as many letters as fit, at least one.
                QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, m_layout.text());
                letters.setPosition(start);
                int cut = letters.toNextBoundary();
                double cutX = line.cursorToX(cut);
                for (int at = letters.toNextBoundary(); at > 0 && at < candidate.position;
                     at = letters.toNextBoundary()) {
                    const double x = line.cursorToX(at);
                    if (x - startX > width + kTolerance)
                        break;
                    cut = at;
                    cutX = x;
                }
                m_lines.push_back({start, cut, paragraph, startX, 0});
                start = cut;
                startX = cutX;
            }
        }
        m_lines.push_back({start, line.textStart() + line.textLength(), paragraph, startX, 0});
    }
    // The leading above each line, lines on whole pixels, as a label places plain text.
    const double leading = QFontMetricsF(m_font).leading();
    double height = 0;
    for (Line& shown : m_lines) {
        height = std::ceil(height + leading);
        shown.top = height;
        height += m_layout.lineAt(shown.paragraph).height();
    }
    m_brokenHeight = height;
    return height;
}

int PaintedText::preferredWidth() const
{
    shape();
    return m_preferred;
}

int PaintedText::minimumWidth() const
{
    shape();
    return m_minimum;
}

int PaintedText::height(int width) const
{
    if (!m_wrap)
        width = 0;
    for (const auto& [known, height] : m_heights) {
        if (known == width)
            return height;
    }
    const int height = static_cast<int>(std::ceil(breakLines(std::max(0, width))));
    if (m_heights.size() >= 4)
        m_heights.erase(m_heights.begin());
    m_heights.emplace_back(width, height);
    return height;
}

QStringList PaintedText::lines(int width) const
{
    breakLines(std::max(0, width));
    QStringList texts;
    for (const Line& line : m_lines)
        texts << m_layout.text().mid(line.start, line.end - line.start).trimmed();
    return texts;
}

double PaintedText::firstBaseline() const
{
    shape();
    if (m_layout.lineCount() == 0)
        return 0;
    return std::ceil(QFontMetricsF(m_font).leading()) + m_layout.lineAt(0).ascent();
}

void PaintedText::paint(QPainter& painter, const QPointF& topLeft, int width) const
{
    breakLines(std::max(0, width));
    for (const Line& line : m_lines) {
        const QPointF origin(topLeft.x() - line.x, topLeft.y() + line.top - m_layout.lineAt(line.paragraph).y());
        for (const QGlyphRun& run : m_layout.glyphRuns(line.start, line.end - line.start))
            painter.drawGlyphRun(origin, run);
    }
}

} // namespace rodad
