#pragma once

#include "engine/RodadStatus.h"
#include "engine/SidebarSection.h"

#include <QAbstractButton>

namespace rodad {

// One inspection section on the overview: its symbol, title, a one-line value and the
// status symbol; the whole tile is a button.
class SummaryTile : public QAbstractButton {
    Q_OBJECT
public:
    SummaryTile(SidebarSection section, const QString& value, RodadStatus status, QWidget* parent = nullptr);

    SidebarSection section() const { return m_section; }
    QString value() const { return m_value; }
    RodadStatus status() const { return m_status; }

    static constexpr double kCornerRadius = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SidebarSection m_section;
    QString m_value;
    RodadStatus m_status;
};

} // namespace rodad
