#pragma once

#include "report/archive/ArchiveEntry.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace rodad {

class ContentUnavailableView;
class ReportArchive;

// The right pane of the archive window: the selected report's badge, facts, defects and
// missing checks, its three actions and the Mac's other archived reports; a placeholder
// when nothing is selected.
class ArchiveDetail final : public QWidget {
    Q_OBJECT

public:
    using DeleteRequest = std::function<void(const ArchiveEntry&)>;

    ArchiveDetail(ReportArchive& archive, DeleteRequest onDelete, QWidget* parent = nullptr);

    // Rebuilds the pane for the entry (none: the placeholder); the history is read now.
    void setEntry(const std::optional<ArchiveEntry>& entry);
    const std::optional<ArchiveEntry>& entry() const { return m_entry; }

    // The "label: value" rows shown for an entry, in order.
    static std::vector<std::pair<QString, QString>> infoRows(const ArchiveEntry& entry);

private:
    QWidget* makeContent(const ArchiveEntry& entry);
    QLayout* makeHeader(const ArchiveEntry& entry, QWidget* owner);
    QLayout* makeActions(const ArchiveEntry& entry, QWidget* owner);
    void addHistory(const ArchiveEntry& entry, QWidget* owner, QVBoxLayout* column);

    ReportArchive& m_archive;
    DeleteRequest m_onDelete;
    std::optional<ArchiveEntry> m_entry;
    QStackedLayout* m_stack;
    ContentUnavailableView* m_placeholder;
    QScrollArea* m_scroll;
};

} // namespace rodad
