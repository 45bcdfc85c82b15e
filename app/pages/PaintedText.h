#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace rodad {

// Plain text a painted row draws itself, measured, broken and placed as a TextLabel of
// the same text and font, so that a row can paint what used to be a label. The text is
// shaped once, each paragraph on one line; a width only moves the line breaks (laying a
// QTextLayout out again would shape it again), and the last few heights are kept for the
// layouts' repeated questions.
class PaintedText {
public:
    PaintedText(const QString& text, const QFont& font, bool wrap = true);
    PaintedText(const PaintedText&) = delete;
    PaintedText& operator=(const PaintedText&) = delete;

    // The same words in the same font, shaped once for every row that shows them at the
    // same time (main thread only).
    static std::shared_ptr<const PaintedText> shared(const QString& text, const QFont& font, bool wrap = true);

    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }

    // The text on one line (a wrapping text's up to about 80 characters); the narrowest
    // it can be made (8 characters when wrapping, else its preferred width).
    int preferredWidth() const;
    int minimumWidth() const;
    // The height of the text broken to the width, and its lines as drawn there.
    int height(int width) const;
    QStringList lines(int width) const;
    // Where the first line's baseline lies below the top.
    double firstBaseline() const;

    // Draws the text broken to the width, in the painter's pen.
    void paint(QPainter& painter, const QPointF& topLeft, int width) const;

private:
    // Where a line may end: the text position after it, the pen position there and
    // where the visible text before it ends (trailing spaces hang past the line).
    struct Break {
        int position;
        double x;
        double visibleEnd;
        int paragraph;
    };
    struct Line {
        int start;
        int end;
        int paragraph;
        double x;
        double top;
    };

    void shape() const;
    Break breakAt(int position, int paragraph) const;
    // Breaks the text for a width; the height it takes.
    double breakLines(double width) const;

    QString m_text;
    QFont m_font;
    bool m_wrap;
    mutable bool m_shaped = false;
    mutable QTextLayout m_layout;
    mutable std::vector<Break> m_breaks;
    mutable double m_natural = 0;
    mutable int m_preferred = 0;
    mutable int m_minimum = 0;
    mutable double m_brokenWidth = -1;
    mutable double m_brokenHeight = 0;
    mutable std::vector<Line> m_lines;
    mutable std::vector<std::pair<int, int>> m_heights;
};

} // namespace rodad
