#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

namespace rodad {

// Plain text shaped once and broken into lines for any width without shaping it again.
// Layouts ask the size of a text for several widths, and each QLabel answer or paint
// shaped the whole text again: on a page of a few hundred labels that was most of the
// first frame. Lines break between words, words longer than the line between letters,
// and at every new line; lines sit on whole pixels with the font's leading above each,
// as QLabel sets plain text.
class TextBlock {
public:
    TextBlock();
    TextBlock(const QString& text, const QFont& font, bool wrap = true);

    // The same words in the same font, shaped once for every row that shows them at the
    // same time (main thread only); forgotten when the last row lets go.
    static std::shared_ptr<const TextBlock> shared(const QString& text, const QFont& font, bool wrap = true);

    void set(const QString& text, const QFont& font, bool wrap = true);
    // At most this many lines (0: any number); the last one takes the rest of the text,
    // cut with an ellipsis where it does not fit.
    void setMaximumLines(int lines);
    // Lines one line spacing apart, as QPainter::drawText sets them, instead of each on
    // a whole pixel below the leading, as QLabel sets them.
    void setEvenlySpaced(bool even);
    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }
    bool wraps() const { return m_wrap; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // Width of the longest line when only new lines break.
    double naturalWidth() const;
    // The width a wrapping text asks for: on one line, up to about 80 characters; and
    // the narrowest it sensibly takes, about 8 characters.
    int preferredWidth() const;
    int minimumWidth() const;
    // Height of the lines at this width, and in whole pixels.
    double height(double width) const;
    int pixelHeight(double width) const;
    // Distance from the top to the first baseline.
    double firstBaseline() const;
    // The text of each line at this width, without the spaces it ends with.
    QStringList lines(double width) const;
    // Draws the lines `area.width()` wide from the top of `area`, in the painter's pen.
    void draw(QPainter& painter, const QRectF& area, Qt::Alignment alignment = Qt::AlignLeft) const;
    void draw(QPainter& painter, const QPointF& topLeft, double width) const;

private:
    // Where a line may end: the text position after it, the pen position there and
    // where the visible text before it ends (trailing spaces hang past the line).
    struct Break {
        int position;
        double x;
        double visibleEnd;
        int hardLine;
    };
    struct Line {
        int start;
        int end;
        int hardLine;
        double x;
        double width;
        double top = 0;
    };

    // Pen positions along one long paragraph, laid out again in short lines placed end
    // to end: QTextLine::cursorToX adds up every glyph before the position asked.
    struct Ruler {
        QTextLayout layout;
        std::vector<int> starts;
        std::vector<double> offsets;
    };

    void shape() const;
    // Where lines may break; only needed once a paragraph is wider than the line.
    void findBreaks() const;
    Break breakAt(int position, int hardLine) const;
    // The pen position before `position` on paragraph `hardLine`, as its QTextLine
    // would answer, in time that does not grow with the paragraph.
    double xAt(int hardLine, int position) const;
    const Ruler& ruler(int hardLine) const;
    void breakLines(double width) const;
    // Sets each line's top and the height of them all.
    void placeLines() const;

    QString m_text;
    QFont m_font;
    bool m_wrap = true;
    int m_maximumLines = 0;
    bool m_evenlySpaced = false;
    mutable bool m_shaped = false;
    mutable bool m_breaksFound = false;
    std::unique_ptr<QTextLayout> m_layout;
    mutable std::vector<Break> m_breaks;
    mutable double m_natural = 0;
    mutable int m_averageCharWidth = 0;
    mutable double m_leading = 0;
    mutable double m_brokenWidth = -1;
    mutable double m_brokenHeight = 0;
    mutable std::vector<Line> m_lines;
    mutable std::vector<std::unique_ptr<Ruler>> m_rulers;
    // The cut last line, when the text takes more lines than allowed.
    mutable std::unique_ptr<QTextLayout> m_cut;
};

// Draws the text centred in `area` both ways, as QPainter::drawText with Qt::AlignCenter.
void drawCentred(QPainter& painter, const TextBlock& text, const QRectF& area);

} // namespace rodad
