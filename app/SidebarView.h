#pragma once

#include "engine/RodadModel.h"

#include <QWidget>

#include <optional>

class QListWidget;
class QListWidgetItem;

namespace rodad {

// The ten sections in two titled groups, each with its status icon, and the brand
// lockup pinned below the list. Selecting a row sets the model's section.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    explicit SidebarView(RodadModel& model, QWidget* parent = nullptr);

    // The status whose icon a section's row shows; none when the row shows no icon.
    std::optional<RodadStatus> shownStatus(SidebarSection section) const;
    QListWidget* list() const { return m_list; }
    QListWidgetItem* row(SidebarSection section) const;

    static constexpr int kMinimumWidth = 210;
    static constexpr int kIdealWidth = 232;
    static constexpr int kMaximumWidth = 280;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshStatuses();
    void refreshSelection();

    RodadModel& m_model;
    QListWidget* m_list;
    bool m_updatingSelection = false;
};

} // namespace rodad
