#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace rodad {

// One symbol centred in a fixed frame, in one colour or in the brand gradient.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    // side: the symbol's box; frameWidth: the width the symbol is centred in (at least side).
    SymbolView(const QString& symbol, const QColor& colour, double side, int frameWidth = 0,
               QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QColor colour() const { return m_colour; }
    bool usesBrandGradient() const { return m_gradient; }

    void setSymbol(const QString& symbol, const QColor& colour);
    void setBrandGradient(bool gradient);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QColor m_colour;
    double m_side;
    bool m_gradient = false;
};

} // namespace rodad
