#pragma once

#include <QWidget>

class QLabel;
class QStackedLayout;

namespace rodad {

class CameraTester;
class ProgressSpinner;

// The camera test: a black picture area with the live picture, a spinner while waiting
// or the reason there is none (also when the running camera fails), and the camera's
// name below. Hiding or deleting the view
// stops the camera.
class CameraTestView : public QWidget {
    Q_OBJECT
public:
    // Takes a tester of the caller's (tests); by default the view makes its own.
    explicit CameraTestView(CameraTester* tester = nullptr, QWidget* parent = nullptr);
    ~CameraTestView() override;

    CameraTester& tester() const { return *m_tester; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    CameraTester* m_tester;
    QWidget* m_area;
    QStackedLayout* m_front;
    ProgressSpinner* m_spinner;
    QWidget* m_video = nullptr;
    QLabel* m_denied;
    QLabel* m_missing;
    QLabel* m_failed;
    QLabel* m_unavailable;
    QLabel* m_device;
};

} // namespace rodad
