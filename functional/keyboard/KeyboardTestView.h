#pragma once

#include "functional/keyboard/KeyboardState.h"

#include <QWidget>

class QKeyEvent;
class QLabel;

namespace rodad {

class KeyCapsView;
class KeyboardMonitor;
class LinkButton;

// The keyboard test: the on-screen Italian keyboard colours every key pressed on the real
// one, caps learn the characters the keys type, a counter and "Ricomincia". While the
// view is shown it takes every key of the application, so no shortcut, window or field
// reacts to the keys under test.
class KeyboardTestView : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardTestView(QWidget* parent = nullptr);
    ~KeyboardTestView() override;

    const KeyboardState& state() const { return m_state; }
    bool isMonitoring() const;
    KeyCapsView* caps() const { return m_caps; }
    QLabel* counter() const { return m_counter; }
    LinkButton* resetButton() const { return m_reset; }
    // The grey line about the fn key, which few keyboards report to the computer.
    QLabel* undetectableNote() const { return m_undetectable; }

    void reset();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void handleKeyPress(const QKeyEvent& event);
    void updateCounter();

    KeyboardState m_state;
    KeyCapsView* m_caps = nullptr;
    QLabel* m_counter = nullptr;
    LinkButton* m_reset = nullptr;
    QLabel* m_undetectable = nullptr;
    KeyboardMonitor* m_monitor = nullptr;
};

// The counter's text: "n tasti su t provati".
QString keyboardCounterText(int tested, int total);

} // namespace rodad
