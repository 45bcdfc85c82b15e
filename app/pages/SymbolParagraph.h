#pragma once

#include "app/components/TextBlock.h"

#include <QColor>
#include <QWidget>

namespace rodad {

// A symbol followed by wrapping text, the symbol centred on the first line; painted,
// and looking as SymbolLabel does.
class SymbolParagraph : public QWidget {
    Q_OBJECT
public:
    SymbolParagraph(const QString& symbol, const QString& text, const QFont& font, const QColor& symbolColour,
                    const QColor& textColour, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QString text() const { return m_text.text(); }
    // Space between symbol and text (6 points unless set).
    void setSpacing(int spacing);
    // The lines of the text as drawn at the widget's width.
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textLeft() const;
    int symbolTop() const;

    QString m_symbol;
    TextBlock m_text;
    QColor m_symbolColour;
    QColor m_textColour;
    double m_side;
    int m_spacing = 6;
};

} // namespace rodad
