#pragma once

#include "app/components/HeightCache.h"
#include "app/components/TextBlock.h"

#include <QColor>
#include <QFont>

class QPainter;
class QPalette;
class QRect;

namespace rodad {

// A symbol in a fixed frame beside a title and a secondary line below it, measured once
// and painted by the widget that holds it: the header of a card that is only read.
class SymbolHeading {
public:
    struct Style {
        QColor colour;
        double side;        // the symbol's box
        int frameWidth;     // the column the symbol is centred in
        QFont titleFont;
        QFont subtitleFont;
    };
    SymbolHeading(const QString& symbol, const QString& title, const QString& subtitle, Style style);

    QString symbol() const { return m_symbol; }
    QColor colour() const { return m_style.colour; }
    int frameWidth() const { return m_style.frameWidth; }
    QString title() const { return m_title.text(); }
    QString subtitle() const { return m_subtitle.text(); }
    // The subtitle's lines as drawn at this width of the heading.
    QStringList subtitleLines(int width) const;

    int height(int width) const;
    // Title and subtitle each on one line, up to about 80 characters; and the narrowest
    // the heading sensibly takes.
    int preferredWidth() const;
    int minimumWidth() const;
    int minimumHeight() const;
    // Draws the heading at the top of `area`, in the palette's text colours.
    void paint(QPainter& painter, const QRect& area, const QPalette& palette) const;

    static constexpr int kGap = 12;
    static constexpr int kLineGap = 2;

private:
    int textWidth(int width) const { return std::max(0, width - m_style.frameWidth - kGap); }

    QString m_symbol;
    Style m_style;
    TextBlock m_title;
    TextBlock m_subtitle;
    mutable HeightCache m_heights;
};

} // namespace rodad
