#pragma once

#include <QLabel>
#include <QTextLayout>

#include <utility>
#include <vector>

namespace rodad {

// A plain-text label that shapes its text once and breaks it into lines itself. Layouts
// ask a label its size for several widths, and QLabel shapes the whole text again for
// every question and every paint: on a page of a few hundred labels that was most of
// the first frame. A wrapping label's preferred width is its text on one line, up to
// about 80 characters; it can be made as narrow as 8. Words longer than the line break
// between letters. A selectable label hands its painting to QLabel while it shows a
// selection or has the focus.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(const QString& text, QWidget* parent = nullptr, bool wrap = true);

    // The text of each line at the given width of the label, as drawn.
    QStringList lines(int width) const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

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

    void shape() const;
    Break breakAt(int position, int hardLine) const;
    // Lines for a text width; the height they take.
    double breakLines(double width) const;
    int horizontalFrame() const;
    int verticalFrame() const;
    void forget() const;

    mutable QTextLayout m_layout;
    mutable QString m_shapedText;
    mutable QFont m_shapedFont;
    mutable bool m_shapedWrap = false;
    mutable bool m_shaped = false;
    mutable std::vector<Break> m_breaks;
    mutable double m_natural = 0;
    mutable double m_lineHeight = 0;
    mutable double m_leading = 0;
    mutable double m_brokenWidth = -1;
    mutable double m_brokenHeight = 0;
    mutable std::vector<Line> m_lines;
    mutable std::vector<std::pair<int, int>> m_heights;
    mutable QSize m_hint;
};

} // namespace rodad
