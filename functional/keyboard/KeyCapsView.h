#pragma once

#include <QRectF>
#include <QWidget>

#include <cstdint>

namespace rodad {

class KeyboardState;

// The on-screen keyboard: every cap of the layout, drawn from the test's state. At its
// natural size the widest row spans 784 points; in less room the whole keyboard is
// scaled down evenly, so no key is clipped.
class KeyCapsView : public QWidget {
    Q_OBJECT
public:
    explicit KeyCapsView(const KeyboardState& state, QWidget* parent = nullptr);

    // The keyboard's natural size in points.
    static QSizeF naturalSize();
    double scale() const;
    // Where the key's cap is drawn, in this widget's coordinates; empty for a key that is
    // not on the keyboard.
    QRectF capRect(std::uint16_t code) const;
    // Repaints one cap (after a key press), or every cap.
    void updateCap(std::uint16_t code);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF origin() const;

    const KeyboardState& m_state;
};

} // namespace rodad
