#pragma once

#include "app/components/HeightCache.h"
#include "app/components/TextBlock.h"

#include <QColor>
#include <QWidget>

namespace rodad {

// A symbol in a fixed frame beside a title and a secondary line below it, all painted
// by one widget: the header of a card that is only read.
class SymbolHeading : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QColor colour;
        double side;        // the symbol's box
        int frameWidth;     // the column the symbol is centred in
        QFont titleFont;
        QFont subtitleFont;
    };
    SymbolHeading(const QString& symbol, const QString& title, const QString& subtitle, Style style,
                  QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QColor colour() const { return m_style.colour; }
    int frameWidth() const { return m_style.frameWidth; }
    QString title() const { return m_title.text(); }
    QString subtitle() const { return m_subtitle.text(); }
    // The subtitle's lines as drawn at the heading's width.
    QStringList subtitleLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kGap = 12;
    static constexpr int kLineGap = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth(int width) const { return std::max(0, width - m_style.frameWidth - kGap); }

    QString m_symbol;
    Style m_style;
    TextBlock m_title;
    TextBlock m_subtitle;
    mutable HeightCache m_heights;
};

} // namespace rodad
