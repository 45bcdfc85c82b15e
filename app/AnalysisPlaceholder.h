#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;

namespace rodad {

class CapsuleButton;

// The detail pane before the first snapshot: ready to start, or reading the Mac.
class AnalysisPlaceholder : public QWidget {
    Q_OBJECT
public:
    AnalysisPlaceholder(bool isRunning, std::function<void()> start, QWidget* parent = nullptr);

    void setRunning(bool isRunning);
    bool isRunning() const { return m_running; }
    QString title() const;
    CapsuleButton* startButton() const { return m_startButton; }

private:
    bool m_running = false;
    QWidget* m_ready;
    QWidget* m_reading;
    CapsuleButton* m_startButton;
};

} // namespace rodad
