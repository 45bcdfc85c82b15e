#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

namespace rodad {

// A plain text that a row paints itself, laid out as a wrapping TextLabel lays out its
// text: shaped once when first measured, then only broken into lines again for each new
// width (the last few widths are kept), so layouts can ask as often as they like.
class ShapedText {
public:
    ShapedText(const QString& text, const QFont& font);
    ShapedText(ShapedText&&) = default;
    ShapedText& operator=(ShapedText&&) = default;

    QString text() const { return m_text; }
    QFont font() const { return m_font; }

    // The text on one line, at most about 80 characters; the narrowest sensible width.
    int preferredWidth() const;
    int minimumWidth() const;
    // Height of the lines at this width, in whole pixels.
    int height(int width) const;
    // The text of each line at this width, as drawn.
    QStringList lines(int width) const;
    // Lines from the top-left corner, in the painter's pen colour.
    void draw(QPainter& painter, const QPoint& topLeft, int width) const;

private:
    // Where a line may end: the text position after it, the pen position there and
    // where its visible text ends (trailing spaces hang past the line).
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
    struct Broken {
        int width;
        int height;
        std::vector<Line> lines;
    };

    void shape() const;
    Break breakAt(int position, int paragraph) const;
    const Broken& broken(int width) const;

    QString m_text;
    QFont m_font;
    // Shaped at the first question.
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable std::vector<Break> m_breaks;
    mutable double m_natural = 0;
    mutable std::vector<Broken> m_widths;
};

} // namespace rodad
