/*
 * Holds a copy of the archive's entries as table rows, each with its grade and lowercased search
 * texts worked out once, and answers a view's questions about them role by role. When the archive
 * reports changed entries, all rows are rebuilt inside a model reset, so views drop their indexes
 * before the copies go. Localised comparison runs on sort keys that are built at the first
 * comparison of a column and dropped with the rows. Titles and widths sit in a table indexed by
 * the Column enum, so the two must keep the same order.
 */
#include "report/archive/ArchiveTableModel.h"

#include "engine/Formatting.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "report/archive/ReportArchive.h"

#include <QCollator>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

namespace rodad {

namespace {

struct ColumnSpec {
    const char* title;
    int minimum;
    int ideal;
};

// Titles and widths in points.
constexpr std::array<ColumnSpec, ArchiveTableModel::columnTotal> kColumns = {{
    {"Data", 120, 140},
    {"Giudizio", 60, 60},
    {"Modello", 160, 220},
    {"Numero di serie", 110, 130},
    {"Riferimento", 80, 120},
    {"Numero report", 130, 150},
}};

QCollator finderCollator()
{
    // Qt compares plainly under the C locale, numbers included: use Italian there.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Italian, QLocale::Italy);
    QCollator collator(locale);
    // Runs of digits compare by value, so "M 9" comes before "M 10"; character by character the 1
    // would sort first.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Returns one key per text, in the same order, so a row number also finds its key. One collator
// makes them all, because sort keys compare meaningfully only when they come from the same locale
// and settings.
std::vector<QCollatorSortKey> collationKeys(const std::vector<QString>& texts)
{
    const QCollator collator = finderCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& text : texts)
        keys.push_back(collator.sortKey(text));
    return keys;
}

} // namespace

Grade archivedGrade(const ArchiveEntry& entry)
{
    return gradeFromRaw(entry.grade).value_or(Grade::blocked);
}

ArchiveTableModel::ArchiveTableModel(ReportArchive& archive, QObject* parent)
    : QAbstractTableModel(parent), m_archive(archive)
{
    connect(&m_archive, &ReportArchive::entriesChanged, this, [this] {
        beginResetModel();
        reset();
        endResetModel();
    });
    // The first fill needs no reset signals: no view can be attached while the constructor runs.
    reset();
}

void ArchiveTableModel::reset()
{
    // collatedCompare recognises outdated keys only by their count, so they must be dropped here.
    // A reload that swaps one report for another leaves, say, 40 rows as 40 and would otherwise go
    // on sorting by the old texts.
    m_modelKeys.clear();
    m_referenceKeys.clear();
    m_rows.clear();
    m_rows.reserve(m_archive.entries().size());
    for (const ArchiveEntry& entry : m_archive.entries()) {
        m_rows.push_back({entry,
                          archivedGrade(entry),
                          {entry.serial.toLower(), entry.id.toLower(), entry.model.toLower(),
                           entry.reference.toLower(), entry.operatorName.toLower()}});
    }
}

int ArchiveTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent has no rows, as Qt expects of a table model.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ArchiveTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant ArchiveTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[size_t(index.row())];
    const ArchiveEntry& entry = row.entry;
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case dateColumn: return dateText(entry.date);
        // Each cell is laid out alone: without its bidi controls none can show its
        // letters in another order than they are stored in.
        case modelColumn: return withoutBidiControls(entry.model);
        case serialColumn: return withoutBidiControls(entry.serial);
        case referenceColumn: return withoutBidiControls(entry.reference);
        case numberColumn: return entry.id;
        // The grade column ends here without text: its value goes out through kGradeRole and its
        // wording through AccessibleTextRole.
        default: return {};
        }
    case Qt::AccessibleTextRole:
        return column == gradeColumn ? gradeTitle(row.grade) : data(index, Qt::DisplayRole);
    case Qt::ToolTipRole:
        // Long names are cut in their cell; the whole text is one hover away.
        return column == modelColumn || column == referenceColumn ? data(index, Qt::DisplayRole) : QVariant();
    case Qt::FontRole:
        if (column == serialColumn)
            return monospacedFont(stylePoints(TextStyle::body));
        if (column == numberColumn)
            return monospacedFont(stylePoints(TextStyle::callout));
        return {};
    case Qt::ForegroundRole:
        if (column == numberColumn)
            return secondaryTextColor(QGuiApplication::palette());
        return {};
    case kGradeRole:
        return QVariant::fromValue(int(row.grade));
    default:
        return {};
    }
}

QVariant ArchiveTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnTotal)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kColumns[size_t(section)].title);
    // A newly clicked title sorts upwards; clicking it again reverses.
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return {};
}

bool ArchiveTableModel::matches(int row, const QString& query) const
{
    if (query.isEmpty())
        return true;
    // Each text is searched alone, so a query cannot match across the end of one field and the
    // start of the next.
    for (const QString& text : m_rows[size_t(row)].searchTexts) {
        if (text.contains(query))
            return true;
    }
    return false;
}

// Returns a negative, zero or positive number for the two rows; every column other than
// modelColumn is compared by reference. It fills a cache although it is const, so two threads must
// not call it at once.
int ArchiveTableModel::collatedCompare(int column, int left, int right) const
{
    const bool model = column == modelColumn;
    std::vector<QCollatorSortKey>& keys = model ? m_modelKeys : m_referenceKeys;
    if (keys.size() != m_rows.size()) {
        std::vector<QString> texts;
        texts.reserve(m_rows.size());
        for (const Row& row : m_rows)
            texts.push_back(model ? row.entry.model : row.entry.reference);
        keys = collationKeys(texts);
    }
    return keys[size_t(left)].compare(keys[size_t(right)]);
}

QString ArchiveTableModel::dateText(const QDateTime& date)
{
    // The interface is Italian whatever the system's locale.
    static const QLocale italian(QLocale::Italian, QLocale::Italy);
    // Converted before formatting, so 00:52 UTC on 18 December reads 01:52 in an Italian time
    // zone.
    const QDateTime local = date.toLocalTime();
    return italian.toString(local, QStringLiteral("d MMM yyyy, HH:mm"));
}

// The column must be below columnTotal, since the table is indexed without a check.
int ArchiveTableModel::minimumWidth(int column)
{
    return kColumns[size_t(column)].minimum;
}

int ArchiveTableModel::idealWidth(int column)
{
    return kColumns[size_t(column)].ideal;
}

} // namespace rodad
