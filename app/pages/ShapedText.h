#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace rodad {

// A plain text that a row paints itself, laid out as a wrapping TextLabel lays out its
// text: shaped when first measured, then only broken into lines again for each new width
// (the last few widths are kept), so layouts can ask as often as they like. Pages are
// built again on every visit with the same titles, so the shaped text is kept for the
// process and shared by every row showing the same text in the same font.
class ShapedText {
public:
    ShapedText(const QString& text, const QFont& font);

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
    struct Shaped;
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

    const Shaped& shaped() const;
    const Broken& broken(int width) const;

    QString m_text;
    QFont m_font;
    mutable std::shared_ptr<const Shaped> m_shaped;
    mutable std::vector<Broken> m_widths;
};

} // namespace rodad
