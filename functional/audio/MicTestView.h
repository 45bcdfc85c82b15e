#pragma once

#include <QWidget>

class QLabel;

namespace rodad {

class CapsuleButton;
class LevelMeter;
class MicTester;

// The microphone test: the input's name, a live level meter and, by the tester's phase,
// what is happening, the record button or the verdict. Hiding or deleting the view
// stops everything and deletes the recording.
class MicTestView : public QWidget {
    Q_OBJECT
public:
    // Takes a tester of the caller's (tests); by default the view makes its own.
    explicit MicTestView(MicTester* tester = nullptr, QWidget* parent = nullptr);
    ~MicTestView() override;

    MicTester& tester() const { return *m_tester; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    MicTester* m_tester;
    QLabel* m_device;
    LevelMeter* m_meter;
    QWidget* m_recording;
    QWidget* m_playing;
    QWidget* m_preparing;
    QLabel* m_denied;
    QLabel* m_failed;
    QLabel* m_unavailable;
    CapsuleButton* m_record;
    QLabel* m_verdict;
};

} // namespace rodad
