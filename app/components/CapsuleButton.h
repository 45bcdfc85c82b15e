#pragma once

#include "app/components/TextBlock.h"

#include <QPushButton>

#include <memory>

namespace rodad {

// A capsule-shaped push button: prominent (filled with the accent colour) or bordered.
class CapsuleButton : public QPushButton {
    Q_OBJECT
public:
    enum class Style { bordered, prominent };
    enum class Size { regular, large };

    CapsuleButton(const QString& text, Style style, Size size = Size::regular, QWidget* parent = nullptr);

    Style style() const { return m_style; }
    // A symbol drawn before the text in the text's colour; none by default.
    void setSymbol(const QString& name);
    QString symbol() const { return m_symbol; }
    // The fill of a prominent button; the brand accent while none is set.
    void setTint(const QColor& colour);
    QColor tint() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double controlHeight() const;
    double symbolWidth() const;
    // The text shaped once for the size and every paint (it follows setText), and
    // once for all the buttons that show the same words at the same time.
    const TextBlock& label() const;

    Style m_style;
    Size m_size;
    bool m_hovered = false;
    QString m_symbol;
    mutable std::shared_ptr<const TextBlock> m_label;
    QColor m_tint;
};

} // namespace rodad
