#pragma once

#include "app/components/HeightCache.h"
#include "app/components/TextBlock.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace rodad {

// A symbol and a text in one colour, as one painted row: the symbol a line high at the
// top left, the text 6 points after it, centred on the symbol when it is one line.
// A wrapping note breaks its text at the row's width; one that does not asks for the
// whole text.
class ReportViewNote final : public QWidget {
    Q_OBJECT
public:
    ReportViewNote(const QString& symbol, const QColor& colour, const QFont& font, bool wraps, QWidget* parent = nullptr);

    QString text() const { return m_text.text(); }
    void setText(const QString& text);
    // The lines of the text as drawn at the row's width.
    QStringList shownLines() const;
    // Where the text is drawn, in the row.
    QRectF textRect() const;

    bool hasHeightForWidth() const override { return m_text.wraps(); }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth(int width) const;

    QString m_symbol;
    QColor m_colour;
    int m_side;
    TextBlock m_text;
    mutable HeightCache m_heights;
    // Drawn at the first paint: most notes stay hidden.
    QPixmap m_picture;
};

} // namespace rodad
