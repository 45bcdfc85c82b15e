/*
 * Filters and sorts the archive table without changing its source model. The two setters store a
 * criterion and have the rows filtered again through filterAcceptsRow, while lessThan orders them;
 * entryAt and visibleEntries lead from visible rows back to source entries.
 */
#include "report/archive/ArchiveFilterProxy.h"

#include "report/archive/ArchiveTableModel.h"

namespace rodad {

ArchiveFilterProxy::ArchiveFilterProxy(ArchiveTableModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(&source);
    setDynamicSortFilter(true);
    sort(ArchiveTableModel::dateColumn, Qt::DescendingOrder);
}

// "\tMac Mini " becomes "mac mini": inner spaces stay. Input of blanks alone gives an empty query.
QString ArchiveFilterProxy::searchQuery(const QString& search)
{
    qsizetype start = 0;
    qsizetype end = search.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(search[start]))
        ++start;
    while (end > start && blank(search[end - 1]))
        --end;
    return search.mid(start, end - start).toLower();
}

void ArchiveFilterProxy::setSearch(const QString& search)
{
    const QString query = searchQuery(search);
    // Compares the normalised text, so a trailing space or a change of case does not filter again.
    if (query == m_query)
        return;
    m_query = query;
    invalidateRowsFilter();
}

void ArchiveFilterProxy::setGradeFilter(std::optional<Grade> grade)
{
    if (grade == m_grade)
        return;
    m_grade = grade;
    invalidateRowsFilter();
}

// Returns copies, which later filtering or sorting leaves untouched.
std::vector<ArchiveEntry> ArchiveFilterProxy::visibleEntries() const
{
    std::vector<ArchiveEntry> visible;
    visible.reserve(size_t(rowCount()));
    for (int row = 0; row < rowCount(); ++row)
        visible.push_back(entryAt(row));
    return visible;
}

const ArchiveEntry& ArchiveFilterProxy::entryAt(int proxyRow) const
{
    // Proxy rows are numbered after filtering and sorting, so they must be mapped before they can
    // index the source.
    return m_source.entry(mapToSource(index(proxyRow, 0)).row());
}

bool ArchiveFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // With no grade chosen, the search alone decides.
    if (m_grade && m_source.grade(sourceRow) != *m_grade)
        return false;
    return m_source.matches(sourceRow, m_query);
}

bool ArchiveFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const ArchiveEntry& a = m_source.entry(left.row());
    const ArchiveEntry& b = m_source.entry(right.row());
    switch (left.column()) {
    case ArchiveTableModel::dateColumn: return a.date < b.date;
    case ArchiveTableModel::gradeColumn: return a.grade < b.grade;
    case ArchiveTableModel::modelColumn:
    case ArchiveTableModel::referenceColumn: return m_source.collatedCompare(left.column(), left.row(), right.row()) < 0;
    case ArchiveTableModel::serialColumn: return a.serial < b.serial;
    // Numbers compare as text, so "10" comes before "9".
    case ArchiveTableModel::numberColumn: return a.id < b.id;
    default: return false;
    }
}

} // namespace rodad
