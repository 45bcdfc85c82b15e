#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QTextLayout;

namespace rodad {

// Plain text that a widget draws itself, wrapped at word boundaries as TextLabel wraps
// it (lines on whole pixels, spaces hanging past the line end, a word wider than the
// line broken between letters). The text is shaped once: every piece between two break
// opportunities becomes a line of one layout, and a width only moves those pieces, so
// size questions and paints at any width shape nothing again. Optionally at most a
// number of lines, the last one cut with an ellipsis.
class PaintedText {
public:
    PaintedText();
    PaintedText(const QString& text, const QFont& font, bool wrap = true);
    PaintedText(PaintedText&&) noexcept;
    PaintedText& operator=(PaintedText&&) noexcept;
    ~PaintedText();

    QString text() const { return m_text; }
    QFont font() const { return m_font; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // Wrapped over at most this many lines; the last one takes the rest, cut to fit.
    void setMaximumLines(int lines);
    // Lines one line spacing apart from the top, not each on a whole pixel.
    void setEvenlySpaced(bool even);

    // Every paragraph on one line.
    double naturalWidth() const;
    // Height of the lines at a width, in whole pixels, and as laid out.
    int height(double width) const;
    double exactHeight(double width) const;
    // The text of each line at a width, as drawn.
    QStringList lines(double width) const;
    // Distance from the top to the first baseline.
    double firstBaseline() const;
    // Draws the lines at a width with the painter's pen.
    void paint(QPainter& painter, const QPointF& topLeft, double width) const;

private:
    // The text between two break opportunities: its visible width and its advance
    // (trailing spaces included).
    struct Piece {
        int start;
        int end;
        double width;
        double advance;
        double height;
        bool startsParagraph;
    };
    // A line of text positions [start, end); its pieces [first, last) unless Qt broke it.
    struct Line {
        int start;
        int end;
        std::size_t first;
        std::size_t last;
        double top;
        double bottom;
    };
    struct Broken {
        double width = -1;
        std::vector<Line> lines;
        double height = 0;
        // Qt wrapped the text itself: a word is wider than the line.
        bool withinWords = false;
        // The cut last line, when the text takes more lines than allowed.
        QString elided;
    };

    void shape() const;
    const Broken& breakAt(double width) const;
    void breakAtPieces(Broken& broken) const;
    void breakWithinWords(Broken& broken) const;
    void cut(Broken& broken) const;
    // Lays the pieces (or Qt's own layout) out for painting at a width.
    QTextLayout& placed(const Broken& broken) const;

    QString m_text;
    QFont m_font;
    bool m_wrap = true;
    int m_maximumLines = 0;
    bool m_evenlySpaced = false;

    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable std::vector<Piece> m_pieces;
    mutable double m_leading = 0;
    mutable double m_ascent = 0;
    mutable double m_lineSpacing = 0;
    // The last two widths asked (a scroll bar coming and going), and the width the
    // pieces are placed at for painting.
    mutable Broken m_broken[2];
    mutable int m_nextSlot = 0;
    mutable double m_placedWidth = -1;
    mutable QList<QGlyphRun> m_runs;
    // A layout of Qt's own, made only when a word does not fit its line.
    mutable std::unique_ptr<QTextLayout> m_fallback;
    mutable double m_fallbackWidth = -1;
};

} // namespace rodad
