#pragma once

#include "engine/Grading.h"
#include "report/archive/ArchiveEntry.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>

#include <array>
#include <optional>
#include <vector>

namespace rodad {

class ReportArchive;

// An entry's grade: the one whose raw text it stores; any other text counts as blocked.
Grade archivedGrade(const ArchiveEntry& entry);

// The archive's entries as table rows, in the store's order (newest first), following
// every reload. Keeps the lowercased search texts and, once asked for, the collation keys
// of model and reference, so filtering and sorting do not recompute them per comparison.
class ArchiveTableModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { dateColumn, gradeColumn, modelColumn, serialColumn, referenceColumn, numberColumn, columnTotal };
    static constexpr int kGradeRole = Qt::UserRole + 1;

    explicit ArchiveTableModel(ReportArchive& archive, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const ArchiveEntry& entry(int row) const { return m_rows[size_t(row)].entry; }
    Grade grade(int row) const { return m_rows[size_t(row)].grade; }
    // True when the lowercased serial, number, model, reference or operator holds query
    // (already trimmed and lowercased); an empty query matches every row.
    bool matches(int row, const QString& query) const;
    // Localised comparison of the model or reference column: numbers by value, case ignored.
    int collatedCompare(int column, int left, int right) const;

    // The date cell, in Italian and the user's time zone: "18 dic 2026, 01:52".
    static QString dateText(const QDateTime& date);
    // Width bounds of a column in points; the badge column is fixed.
    static int minimumWidth(int column);
    static int idealWidth(int column);

private:
    struct Row {
        ArchiveEntry entry;
        Grade grade;
        std::array<QString, 5> searchTexts;
    };
    void reset();

    ReportArchive& m_archive;
    std::vector<Row> m_rows;
    mutable std::vector<QCollatorSortKey> m_modelKeys;
    mutable std::vector<QCollatorSortKey> m_referenceKeys;
};

} // namespace rodad
