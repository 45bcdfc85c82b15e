#pragma once

#include "app/components/HeightCache.h"
#include "app/components/TextBlock.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace rodad {

// The side of a symbol set beside text in this font, a little taller than the letters.
double symbolSide(const QFont& font);
// The space between such a symbol and its text: it grows with the font, so that no size
// of letters brings the text against the symbol.
int symbolGap(const QFont& font);

// A symbol followed by text, painted as one row: the symbol centred on the first line,
// the text a symbol gap after it. Wrapping text breaks at the row's width and the row is
// as tall as its lines; text that does not wrap asks for its whole width.
class SymbolText final : public QWidget {
    Q_OBJECT
public:
    enum class Wrap { wrap, noWrap };

    // Without a text colour the text takes the palette's.
    SymbolText(const QString& symbol, const QString& text, const QFont& font, const QColor& symbolColour,
               std::optional<QColor> textColour = std::nullopt, Wrap wrap = Wrap::wrap, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QColor symbolColour() const { return m_symbolColour; }
    QString text() const { return m_full; }
    void setText(const QString& text);
    // A wider space than the symbol gap, where a row sets its parts further apart; never
    // narrower.
    void setSpacing(int spacing);

    // The lines of the text as drawn at the row's width.
    QStringList shownLines() const;
    // Where the symbol and the text are drawn, in the row.
    QRectF symbolRect() const;
    QRectF textRect() const;

    bool hasHeightForWidth() const override { return m_text.wraps(); }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textLeft() const;
    int textWidth(int width) const;
    // From the top of the text to the middle of its first line.
    double firstLineCentre() const;
    // The symbol centred on the first line; when it is taller than the line, the text
    // moves down instead of the symbol sticking out above the row.
    int symbolTop() const;
    int textTop() const;

    QString m_symbol;
    QColor m_symbolColour;
    std::optional<QColor> m_textColour;
    QString m_full;
    TextBlock m_text;
    int m_side;
    int m_spacing;
    mutable HeightCache m_heights;
    // Drawn at the first paint: many rows stay hidden.
    QPixmap m_picture;
};

} // namespace rodad
