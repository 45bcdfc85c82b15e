#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace rodad {

// While started, takes every key press, key release and shortcut override of the whole
// application and swallows it: no window, menu, shortcut or text field sees the keys.
// Key presses are handed to the callback first. Stopping (or destroying) gives the keys back.
class KeyboardMonitor : public QObject {
    Q_OBJECT
public:
    explicit KeyboardMonitor(std::function<void(const QKeyEvent&)> onKeyPress, QObject* parent = nullptr);
    ~KeyboardMonitor() override;

    void start();
    void stop();
    bool isStarted() const { return m_started; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QKeyEvent&)> m_onKeyPress;
    bool m_started = false;
};

} // namespace rodad
