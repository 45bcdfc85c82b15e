#pragma once

#include "engine/PrepStep.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;

namespace rodad {

class StatusPill;

// One preparation step: the operator's checkbox (or the mark of a step read from the
// Mac), title, state, instruction and the System Settings pane that goes with it.
class PrepRowView : public QWidget {
    Q_OBJECT
public:
    explicit PrepRowView(const PrepRow& row, bool ticked, QWidget* parent = nullptr);

    PrepStep step() const { return m_step; }
    // Shows a new state of the same step without building the row again.
    void setRow(const PrepRow& row, bool ticked);
    // None for the steps read from the Mac.
    QCheckBox* checkBox() const { return m_checkBox; }
    StatusPill* pill() const { return m_pill; }

signals:
    void tickedChanged(PrepStep step, bool ticked);

private:
    PrepStep m_step;
    QCheckBox* m_checkBox = nullptr;
    StatusPill* m_pill = nullptr;
    QHBoxLayout* m_titleLine = nullptr;
};

} // namespace rodad
