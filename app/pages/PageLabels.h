#pragma once

#include "app/brand/Typography.h"
#include "app/components/Panel.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPainter;

namespace rodad {

// A label in a named text style, wrapping unless told otherwise.
QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent, bool wrap = true);
QLabel* styledLabel(const QString& text, const QFont& font, QWidget* parent, bool wrap = true);
// Text in the given colour, or in the secondary style.
void setTextColour(QWidget* widget, const QColor& colour);
void makeSecondary(QWidget* widget);
// The side of a symbol set beside text in this font, a little taller than the letters.
double symbolSide(const QFont& font);

// Label/value lines in a two-column grid, 18 points between the columns and 6 between
// the rows.
QWidget* detailGrid(const std::vector<std::pair<QString, QString>>& lines, QWidget* parent);

// A symbol followed by wrapping text, the symbol centred on the first line.
class SymbolLabel : public QWidget {
    Q_OBJECT
public:
    SymbolLabel(const QString& symbol, const QString& text, const QFont& font, const QColor& symbolColour,
                std::optional<QColor> textColour = std::nullopt, QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_text; }
    // Space between symbol and text (6 points unless set).
    void setSpacing(int spacing);
    QString symbol() const { return m_symbol; }
    QColor symbolColour() const { return m_colour; }

protected:
    // The symbol is painted: one widget less in every such line.
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_colour;
    double m_side;
    int m_top;
    QLabel* m_text;
};

} // namespace rodad
