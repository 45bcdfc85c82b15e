#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>

class QScreen;

namespace rodad {

// The display test's sequence: a borderless window over a whole screen, above every
// other window, with the pointer hidden, showing six solid colours one after the other.
// Left arrow steps back, Escape leaves, any other key or a primary click steps on and
// leaves after the last colour. Leaving always goes through finish().
class DisplayTestWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t kColourCount = 6;
    // White, black, red, green, blue and a mid grey, all pure.
    static const std::array<QColor, kColourCount>& colours();

    // The screen of the active window, else the primary screen; null when there is none.
    static QScreen* targetScreen();
    // Shows a new window over the screen and holds it until it finishes; onFinish runs
    // once then. Without a screen nothing is shown and onFinish never runs.
    static DisplayTestWindow* present(QScreen* screen, std::function<void()> onFinish);
    // The window being shown, if any.
    static DisplayTestWindow* held();

    ~DisplayTestWindow() override;

    std::size_t index() const { return m_index; }
    QColor currentColour() const { return colours()[m_index]; }

    // Shows the pointer again, hides the window, lets it go and runs the callback.
    void finish();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit DisplayTestWindow(QScreen* screen);
    void stepForward();
    void showColour(std::size_t index);

    std::size_t m_index = 0;
    std::function<void()> m_onFinish;
    bool m_cursorHidden = false;
};

} // namespace rodad
