#pragma once

#include <QLabel>

namespace rodad {

// Text wrapped over at most maxLines lines; what does not fit is cut with an ellipsis
// (at the end, or in the middle for a single line). text() keeps the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, int maxLines, Qt::TextElideMode mode = Qt::ElideRight, QWidget* parent = nullptr);

    // The lines as drawn at the given width.
    QStringList shownLines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList layOut(int width) const;

    int m_maxLines;
    Qt::TextElideMode m_mode;
    // Layouts ask the same width many times; laying out text is the slow part.
    mutable int m_cachedWidth = -1;
    mutable QString m_cachedText;
    mutable QStringList m_cachedLines;
};

} // namespace rodad
