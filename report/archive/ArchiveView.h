#pragma once

#include "engine/Grading.h"
#include "report/archive/ArchiveEntry.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QStackedWidget;
class QTableView;

namespace rodad {

class ArchiveDetail;
class ArchiveFilterProxy;
class ArchiveTableModel;
class ReportArchive;

// The window "Archivio report": a searchable, filterable, sortable table of the archived
// reports beside the selected report's detail, with the CSV export and the archive folder
// in the toolbar. Re-reads the archive when it is built (each opening). Every deletion
// passes through a confirmation; the store's failures show in the alert "Attenzione".
class ArchiveView final : public QMainWindow {
    Q_OBJECT

public:
    explicit ArchiveView(ReportArchive& archive, QWidget* parent = nullptr);
    ~ArchiveView() override;

    // What the table shows, in its order.
    std::vector<ArchiveEntry> visibleEntries() const;
    // The selected report, looked up among all the archive's entries.
    std::optional<ArchiveEntry> selectedEntry() const;
    const std::optional<QString>& selection() const { return m_selection; }
    // Selects the row of that report number (none: clears the selection).
    void select(const std::optional<QString>& id);

    void setGradeFilter(std::optional<Grade> grade);
    QString footerText() const;

    // The row's menu: open, save a copy, delete; empty outside the rows or for a report
    // no longer in the archive.
    std::unique_ptr<QMenu> contextMenu(const QModelIndex& proxyIndex);
    // Asks for confirmation, then deletes.
    void requestDelete(const ArchiveEntry& entry);
    void exportVisible();

    QLineEdit* searchField() const { return m_search; }
    QTableView* table() const { return m_table; }
    ArchiveDetail* detail() const { return m_detail; }
    QAction* exportAction() const { return m_exportAction; }
    QAction* folderAction() const { return m_folderAction; }
    QComboBox* gradePicker() const { return m_gradePicker; }
    // The "Archivio vuoto" placeholder is showing instead of the table.
    bool showsEmptyArchive() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    QWidget* buildListSide();
    void followArchive();
    void followRows();
    void followSelection();
    void highlightSelection();
    void showContextMenu(const QPoint& position);
    void queueAlert();
    void showPendingAlert();
    // Narrows the wider columns toward their minimum until every column fits the table.
    void fitColumns();

    ReportArchive& m_archive;
    ArchiveTableModel* m_model;
    ArchiveFilterProxy* m_proxy;
    std::optional<QString> m_selection;
    bool m_alertQueued = false;
    bool m_alertShowing = false;

    QLineEdit* m_search = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_folderAction = nullptr;
    QStackedWidget* m_listStack = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_footer = nullptr;
    QComboBox* m_gradePicker = nullptr;
    ArchiveDetail* m_detail = nullptr;
    int m_dateMinimum = 0;
    int m_numberWidth = 0;
};

} // namespace rodad
