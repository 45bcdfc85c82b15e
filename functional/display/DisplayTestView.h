#pragma once

#include <QWidget>

class QLabel;

namespace rodad {

class CapsuleButton;
class DisplayTestWindow;

// The display test in its sheet: the six colours as swatches, the button that starts the
// full-screen sequence, and how many runs were completed. Writes nothing to the model:
// the operator judges and records the result with the sheet's buttons.
class DisplayTestView : public QWidget {
    Q_OBJECT
public:
    explicit DisplayTestView(QWidget* parent = nullptr);

    int runs() const { return m_runs; }
    CapsuleButton* startButton() const { return m_start; }
    // Hidden until the first completed run.
    QLabel* runsLabel() const { return m_runsLabel; }

    // Shows the sequence on the screen of the active window; nothing without a screen.
    DisplayTestWindow* startSequence();

    // "Test completato una volta. …" for one run, "… 3 volte. …" for three.
    static QString runsText(int runs);

private:
    void showRuns();

    int m_runs = 0;
    CapsuleButton* m_start = nullptr;
    QLabel* m_runsLabel = nullptr;
};

} // namespace rodad
