#pragma once

#include "engine/Grading.h"
#include "report/archive/ArchiveEntry.h"

#include <QSortFilterProxyModel>

#include <optional>
#include <vector>

namespace rodad {

class ArchiveTableModel;

// The visible rows of the archive table: those passing the grade filter and the search,
// in the order of the clicked column (date, newest first, until one is clicked). Model and
// reference compare as the file manager sorts names; the other columns plainly.
class ArchiveFilterProxy final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ArchiveFilterProxy(ArchiveTableModel& source, QObject* parent = nullptr);

    // The typed search: spaces and tabs are trimmed at both ends (line breaks are not),
    // then it is lowercased.
    void setSearch(const QString& search);
    QString query() const { return m_query; }
    void setGradeFilter(std::optional<Grade> grade);
    std::optional<Grade> gradeFilter() const { return m_grade; }

    // The visible entries in table order.
    std::vector<ArchiveEntry> visibleEntries() const;
    const ArchiveEntry& entryAt(int proxyRow) const;

    static QString searchQuery(const QString& search);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    ArchiveTableModel& m_source;
    QString m_query;
    std::optional<Grade> m_grade;
};

} // namespace rodad
