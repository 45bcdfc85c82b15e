#pragma once

#include <QDialog>

class QPushButton;

namespace rodad {

// The small window shown while the sensor waits for a finger: the reason and "Annulla".
// The fingerprint service shows no prompt of its own.
class TouchIDPrompt : public QDialog {
    Q_OBJECT
public:
    explicit TouchIDPrompt(QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancel; }

private:
    QPushButton* m_cancel = nullptr;
};

} // namespace rodad
