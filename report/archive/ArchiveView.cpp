/*
 * Builds the archive window, a table of reports with search and grade filter beside a detail pane,
 * and keeps the two in step. Entries run from the store through the model, which copies them, and
 * the proxy, which filters them, so a table row is always a proxy row. The selection is kept as a
 * report id and not as a row, so it outlives reloads, sorting and filtering. Store changes enter
 * through followArchive, search and filter changes end in followRows, and the user's own clicks
 * arrive in followSelection. Store errors are put off to the event loop and shown there.
 */
#include "report/archive/ArchiveView.h"

#include "app/WindowKeys.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/Divider.h"
#include "app/components/TrailingToolbar.h"
#include "app/components/WheelGuard.h"
#include "app/pages/PageLabels.h"
#include "platform/Dialogs.h"
#include "report/archive/ArchiveDetail.h"
#include "report/archive/ArchiveFilterProxy.h"
#include "report/archive/ArchiveShortcuts.h"
#include "report/archive/ArchiveTableModel.h"
#include "report/archive/ArchiveTextDelegate.h"
#include "report/archive/ContentUnavailableView.h"
#include "report/archive/GradeBadgeDelegate.h"
#include "report/archive/ReportArchive.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace rodad {

namespace {

// Both minimum widths and the splitter's handle of 1 need 560 + 280 + 1 = 841, which fits the
// window's minimum width of 860.
constexpr int kListMinimumWidth = 560;
constexpr int kDetailMinimumWidth = 280;
constexpr int kDetailIdealWidth = 320;
constexpr int kDetailMaximumWidth = 380;
constexpr int kRowHeight = 28;

struct GradeChoice {
    const char* title;
    std::optional<Grade> grade;
};

// The picker is filled in this order and its index is used directly as an index here, so the two
// must stay aligned. An empty grade means no grade filter.
const GradeChoice kGradeChoices[] = {
    {"Tutti i giudizi", std::nullopt}, {"Grado A", Grade::a}, {"Grado B", Grade::b},
    {"Grado C", Grade::c},             {"Bloccati", Grade::blocked},
};

} // namespace

ArchiveView::ArchiveView(ReportArchive& archive, QWidget* parent) : QMainWindow(parent), m_archive(archive)
{
    // Each opening shows what is in the folder now, reports added meanwhile included.
    m_archive.reload();
    // Model and proxy must exist before buildListSide, which hands the proxy to the table and
    // connects to the selection model that this creates.
    m_model = new ArchiveTableModel(m_archive, this);
    m_proxy = new ArchiveFilterProxy(*m_model, this);

    setWindowTitle(QStringLiteral("Archivio report"));
    setMinimumSize(860, 460);
    resize(1100, 640);
    buildToolbar();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    splitter->addWidget(buildListSide());
    // The pane does not delete by itself: its request takes the same confirmation path as the
    // context menu.
    m_detail = new ArchiveDetail(m_archive, [this](const ArchiveEntry& entry) { requestDelete(entry); }, splitter);
    m_detail->setObjectName(QStringLiteral("archiveDetail"));
    m_detail->setMinimumWidth(kDetailMinimumWidth);
    m_detail->setMaximumWidth(kDetailMaximumWidth);
    splitter->addWidget(m_detail);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // At the opening width of 1100 the list gets 780 and the detail 320; the stretch factors then
    // give later growth to the list.
    splitter->setSizes({width() - kDetailIdealWidth, kDetailIdealWidth});
    setCentralWidget(splitter);
    closeWithKeyboard(this);

    // The model connected to this signal in its own constructor, and Qt runs direct connections in
    // the order they were made. The rows are therefore already rebuilt when followArchive counts
    // them; connecting the view first would make it read the old ones.
    connect(&m_archive, &ReportArchive::entriesChanged, this, &ArchiveView::followArchive);
    connect(&m_archive, &ReportArchive::lastErrorChanged, this, &ArchiveView::queueAlert);
    // The reload above ran before these connections existed, so its entries and a possible error
    // are picked up by hand.
    followArchive();
    queueAlert();
}

ArchiveView::~ArchiveView() = default;

void ArchiveView::buildToolbar()
{
    auto* toolbar = addToolBar(QStringLiteral("Azioni"));
    toolbar->setObjectName(QStringLiteral("archiveToolbar"));
    setUpTrailingToolbar(*toolbar);

    const QColor ink = palette().color(QPalette::WindowText);
    m_exportAction = toolbar->addAction(symbolIcon(QStringLiteral("tablecells"), ink),
                                        QStringLiteral("Esporta elenco CSV\u2026"));
    m_exportAction->setToolTip(QStringLiteral("Esporta l'elenco visibile in un file per Excel o Numbers"));
    // Queued: the save panel is modal, and the press is answered before it closes.
    connect(m_exportAction, &QAction::triggered, this, &ArchiveView::exportVisible, Qt::QueuedConnection);
    m_folderAction = toolbar->addAction(symbolIcon(QStringLiteral("folder"), ink), QStringLiteral("Mostra cartella"));
    m_folderAction->setToolTip(QStringLiteral("Apri la cartella dell'archivio nel Finder"));
    connect(m_folderAction, &QAction::triggered, this, [this] { openArchiveFolder(m_archive); });

    m_search = new QLineEdit(toolbar);
    m_search->setObjectName(QStringLiteral("archiveSearch"));
    m_search->setPlaceholderText(QStringLiteral("Seriale, modello, numero o riferimento"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_search->addAction(symbolIcon(QStringLiteral("sparkle.magnifyingglass"), secondaryTextColor(palette())),
                        QLineEdit::LeadingPosition);
    m_search->setFixedWidth(280);
    toolbar->addSeparator();
    toolbar->addWidget(m_search);
    // The footer and the export button do not listen to the proxy, so whatever changes its filter
    // must call followRows afterwards.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_proxy->setSearch(text);
        followRows();
    });
}

// Creates the table, its empty-archive page and the footer. It needs m_proxy, and it sets the
// members that followArchive and followRows use, so it must run before either.
QWidget* ArchiveView::buildListSide()
{
    auto* side = new QWidget(this);
    side->setMinimumWidth(kListMinimumWidth);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_listStack = new QStackedWidget(side);
    m_table = new QTableView(m_listStack);
    m_table->setObjectName(QStringLiteral("archiveTable"));
    m_table->setModel(m_proxy);
    m_table->setItemDelegate(new ArchiveTextDelegate(m_table));
    m_table->setItemDelegateForColumn(ArchiveTableModel::gradeColumn, new GradeBadgeDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // In a scroll area, mouse and resize events go to the viewport, so a filter on the table
    // itself would miss them.
    m_table->viewport()->installEventFilter(this);
    m_table->verticalHeader()->hide();
    // Fixed row heights: nothing is measured per row, so thousands of reports stay fast.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = m_table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    // Qt has one minimum for all sections, so it takes the narrow grade column's 60; the larger
    // minimums of the other columns are enforced by the sectionResized handler below.
    header->setMinimumSectionSize(ArchiveTableModel::minimumWidth(ArchiveTableModel::gradeColumn));
    for (int section = 0; section < ArchiveTableModel::columnTotal; ++section)
        header->resizeSection(section, ArchiveTableModel::idealWidth(section));
    // No month's date may be cut in this font and locale.
    int dateWidth = 0;
    for (int month = 1; month <= 12; ++month) {
        // Day 28 exists in every month and has two digits, so twelve samples cover all month names
        // at the longer day form.
        const QDateTime sample(QDate(2026, month, 28), QTime(23, 59));
        dateWidth = std::max(dateWidth, m_table->fontMetrics().horizontalAdvance(ArchiveTableModel::dateText(sample)));
    }
    // A widest sample of 130, for example, gives 154, more than the column's minimum of 120 and
    // its ideal of 140, so the column opens at 154. fitColumns later uses this value as the date's
    // lower bound.
    m_dateMinimum = std::max(ArchiveTableModel::minimumWidth(ArchiveTableModel::dateColumn), dateWidth + 24);
    header->resizeSection(ArchiveTableModel::dateColumn,
                          std::max(ArchiveTableModel::idealWidth(ArchiveTableModel::dateColumn), m_dateMinimum));
    // Every report number has the same length, in a fixed-pitch font; nor is its title cut.
    const int margin = 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1);
    const int numberText = QFontMetrics(monospacedFont(stylePoints(TextStyle::callout)))
                               .horizontalAdvance(QStringLiteral("VXR-20261218-WWWW"));
    m_numberWidth = std::max({ArchiveTableModel::minimumWidth(ArchiveTableModel::numberColumn), numberText + margin + 8,
                              header->sectionSizeHint(ArchiveTableModel::numberColumn)});
    header->setSectionResizeMode(ArchiveTableModel::gradeColumn, QHeaderView::Fixed);
    // Dragging a column below its minimum sets it back at once. The inner resize emits the signal
    // again, but with a size equal to the minimum, so it stops there. The last section is left out
    // while it stretches, because the header sets its size itself.
    connect(header, &QHeaderView::sectionResized, this, [header](int section, int, int size) {
        const int minimum = ArchiveTableModel::minimumWidth(section);
        if (size < minimum && !(header->stretchLastSection() && section == header->count() - 1))
            header->resizeSection(section, minimum);
    });
    // Set before sorting is switched on, since enabling it sorts at once by the current indicator:
    // the list opens with the newest report on top.
    header->setSortIndicator(ArchiveTableModel::dateColumn, Qt::DescendingOrder);
    m_table->setSortingEnabled(true);

    // This selection model came with setModel above. Giving the table another model would replace
    // it and leave this connection behind.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ArchiveView::followSelection);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openArchivedPDF(m_archive, m_proxy->entryAt(index.row()));
    });
    connect(m_table, &QTableView::customContextMenuRequested, this, &ArchiveView::showContextMenu);

    auto* empty = new ContentUnavailableView(QStringLiteral("Archivio vuoto"), QStringLiteral("archivebox"),
                                             QStringLiteral("Ogni report PDF che crei viene salvato qui."), m_listStack);
    empty->setObjectName(QStringLiteral("emptyArchive"));
    // The order of these two counts: followArchive picks page 0 for the table and page 1 for the
    // empty archive.
    m_listStack->addWidget(m_table);
    m_listStack->addWidget(empty);
    column->addWidget(m_listStack, 1);
    column->addWidget(new Divider(side));

    auto* footer = new QWidget(side);
    footer->setObjectName(QStringLiteral("archiveFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(10, 10, 10, 10);
    m_footer = styledLabel(QString(), TextStyle::body, footer, false);
    m_footer->setObjectName(QStringLiteral("footerCount"));
    makeSecondary(m_footer);
    row->addWidget(m_footer);
    row->addStretch(1);
    m_gradePicker = new QComboBox(footer);
    m_gradePicker->setObjectName(QStringLiteral("gradeFilter"));
    m_gradePicker->setAccessibleName(QStringLiteral("Giudizio"));
    m_gradePicker->setFixedWidth(160);
    takeWheelOnlyWithFocus(m_gradePicker);
    for (const GradeChoice& choice : kGradeChoices)
        m_gradePicker->addItem(QString::fromUtf8(choice.title));
    // Connected only once the items are in: adding the first moves the index from -1 to 0, which
    // would already run the filter during construction. The range check covers -1, the index of a
    // picker with nothing chosen.
    connect(m_gradePicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < int(std::size(kGradeChoices)))
            setGradeFilter(kGradeChoices[index].grade);
    });
    row->addWidget(m_gradePicker);
    column->addWidget(footer);
    return side;
}

std::vector<ArchiveEntry> ArchiveView::visibleEntries() const
{
    return m_proxy->visibleEntries();
}

// Searches the store and not the proxy, so a report hidden by the search or the filter is still
// found. The result is empty when nothing is selected or the id is no longer in the archive.
std::optional<ArchiveEntry> ArchiveView::selectedEntry() const
{
    if (!m_selection)
        return std::nullopt;
    const std::vector<ArchiveEntry>& entries = m_archive.entries();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [this](const ArchiveEntry& entry) { return entry.id == *m_selection; });
    if (found == entries.end())
        return std::nullopt;
    return *found;
}

// The id is stored first because both calls after it read m_selection. An id that is not in the
// archive is kept, but highlights no row and gives the detail an empty entry.
void ArchiveView::select(const std::optional<QString>& id)
{
    m_selection = id;
    highlightSelection();
    m_detail->setEntry(selectedEntry());
}

void ArchiveView::highlightSelection()
{
    // A report hidden by the search or the filter stays selected, unseen.
    QItemSelectionModel* selection = m_table->selectionModel();
    // Without this, clearing and selecting rows would call followSelection as though the user had
    // clicked.
    const QSignalBlocker quiet(selection);
    selection->clearSelection();
    for (int row = 0; m_selection && row < m_proxy->rowCount(); ++row) {
        if (m_proxy->entryAt(row).id == *m_selection) {
            m_table->selectRow(row);
            break;
        }
    }
    // The blocked signals are also the ones the table repaints on, so the repaint is asked for
    // here.
    m_table->viewport()->update();
}

// Serves both the picker and direct callers, so it sets the picker as well: Grade::b is the third
// choice and moves it to index 2.
void ArchiveView::setGradeFilter(std::optional<Grade> grade)
{
    m_proxy->setGradeFilter(grade);
    const auto choice = std::find_if(std::begin(kGradeChoices), std::end(kGradeChoices),
                                     [&](const GradeChoice& item) { return item.grade == grade; });
    // Keeps setCurrentIndex from calling this method again through the picker's own handler.
    const QSignalBlocker quiet(m_gradePicker);
    m_gradePicker->setCurrentIndex(int(choice - std::begin(kGradeChoices)));
    followRows();
}

QString ArchiveView::footerText() const
{
    return m_footer->text();
}

// A search without hits leaves the table's page in front, so this tells of an empty archive and
// not of an empty result.
bool ArchiveView::showsEmptyArchive() const
{
    return m_listStack->currentWidget() != m_table;
}

void ArchiveView::followArchive()
{
    // While the first load runs, an empty list is not yet an empty archive.
    m_listStack->setCurrentIndex(m_archive.entries().empty() && !m_archive.isLoading() ? 1 : 0);
    // The model reset has dropped the table's selection, and the entry may have changed or gone.
    // Selecting the same id again restores the row and gives the detail the current entry.
    select(m_selection);
    followRows();
}

void ArchiveView::followRows()
{
    const int visible = m_proxy->rowCount();
    const int total = m_model->rowCount();
    // With 3 of 12 reports visible the footer reads "3 di 12 report"; with none hidden it reads
    // "12 report".
    m_footer->setText(visible == total ? QStringLiteral("%1 report").arg(total)
                                       : QStringLiteral("%1 di %2 report").arg(visible).arg(total));
    m_exportAction->setEnabled(visible > 0);
    // A selected report that the new filter lets back in has to be highlighted again, since hiding
    // its row removed it from the table's selection.
    if (m_selection)
        highlightSelection();
}

void ArchiveView::followSelection()
{
    // A row hidden by the search or the filter leaves the selection as it was.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Unlike select(), this leaves the highlight alone: the table has just set it.
    m_selection = m_proxy->entryAt(rows.front().row()).id;
    m_detail->setEntry(selectedEntry());
}

// Builds the menu without showing it. It has no actions when the index is invalid or the report is
// no longer in the store, and showContextMenu then opens nothing.
std::unique_ptr<QMenu> ArchiveView::contextMenu(const QModelIndex& proxyIndex)
{
    // The caller owns the menu. Deleting it also takes it off this parent, so the window does not
    // delete it a second time.
    auto menu = std::make_unique<QMenu>(this);
    if (!proxyIndex.isValid())
        return menu;
    const QString id = m_proxy->entryAt(proxyIndex.row()).id;
    const std::vector<ArchiveEntry>& entries = m_archive.entries();
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const ArchiveEntry& entry) { return entry.id == id; });
    if (found == entries.end())
        return menu;
    // Each action captures its own copy, because a reload while the menu is open may replace the
    // store's list and leave a reference dangling.
    const ArchiveEntry entry = *found;
    connect(menu->addAction(QStringLiteral("Apri PDF")), &QAction::triggered, this,
            [this, entry] { openArchivedPDF(m_archive, entry); });
    connect(menu->addAction(QStringLiteral("Salva una copia\u2026")), &QAction::triggered, this,
            [this, entry] { m_archive.saveCopy(entry); });
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Elimina\u2026"));
    remove->setObjectName(QStringLiteral("deleteAction"));
    connect(remove, &QAction::triggered, this, [this, entry] { requestDelete(entry); });
    return menu;
}

// Narrows columns until the row fits the viewport; it never widens one. With columns of 140, 60,
// 220, 130 and 120, a number width of 170 and a viewport of 760, the excess is 840 - 760 = 80: the
// model gives 60 and stops at its minimum of 160, and the reference gives the other 20 and ends at
// 100.
void ArchiveView::fitColumns()
{
    QHeaderView* header = m_table->horizontalHeader();
    const int last = ArchiveTableModel::numberColumn;
    // The last column stretches, so its present size says nothing about what it needs; the width
    // worked out in buildListSide is counted instead.
    int total = m_numberWidth;
    for (int section = 0; section < last; ++section)
        total += header->sectionSize(section);
    int excess = total - m_table->viewport()->width();
    // The free texts give way first, the date last.
    for (int section : {ArchiveTableModel::modelColumn, ArchiveTableModel::referenceColumn,
                        ArchiveTableModel::serialColumn, ArchiveTableModel::dateColumn}) {
        if (excess <= 0)
            return;
        const int minimum = section == ArchiveTableModel::dateColumn ? m_dateMinimum
                                                                     : ArchiveTableModel::minimumWidth(section);
        // Zero or negative when the column is already at or below its minimum; it is then skipped
        // and the next one is asked.
        const int cut = std::min(excess, header->sectionSize(section) - minimum);
        if (cut > 0) {
            header->resizeSection(section, header->sectionSize(section) - cut);
            excess -= cut;
        }
    }
}

// Returning true keeps an event from the table. Swallowing the right button does not stop the
// menu, because Qt delivers the request for it as a separate event; the resize is passed on, as
// the table needs it too.
bool ArchiveView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    // The right button only opens the row's menu: it never moves the selection, so the
    // detail keeps showing the selected report while another one is handled.
    if (watched == m_table->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void ArchiveView::showContextMenu(const QPoint& position)
{
    // The position is in viewport coordinates, which indexAt expects and which mapToGlobal must
    // therefore start from.
    const std::unique_ptr<QMenu> menu = contextMenu(m_table->indexAt(position));
    if (!menu->actions().isEmpty())
        menu->exec(m_table->viewport()->mapToGlobal(position));
}

void ArchiveView::requestDelete(const ArchiveEntry& entry)
{
    ConfirmRequest request;
    request.title = QStringLiteral("Eliminare il report ") + entry.id + QLatin1Char('?');
    request.message = QStringLiteral(
        "Il PDF e la scheda vengono cancellati dall'archivio. Le copie che hai salvato altrove o consegnato restano.");
    request.confirmText = QStringLiteral("Elimina");
    request.cancelText = QStringLiteral("Annulla");
    request.destructive = true;
    if (!Dialogs::shared().confirm(request))
        return;
    // Settled before the deletion, so that entry, which is only a reference, is not read once the
    // store has changed.
    const bool wasSelected = m_selection == entry.id;
    m_archive.deleteEntry(entry);
    if (wasSelected)
        select(std::nullopt);
}

// Runs queued after the click, so the rows are collected, and checked for being empty, only at
// this point.
void ArchiveView::exportVisible()
{
    const std::vector<ArchiveEntry> visible = visibleEntries();
    if (!visible.empty())
        m_archive.exportCSV(visible);
}

// Does nothing without an error, and lets at most one alert wait or show at a time: the queued
// flag covers the wait for the timer, the showing flag the time the dialog is open.
void ArchiveView::queueAlert()
{
    if (!m_archive.lastError() || m_alertQueued || m_alertShowing)
        return;
    // Shown from the event loop, never from inside the store's operation that failed.
    m_alertQueued = true;
    // With this window as the context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, &ArchiveView::showPendingAlert);
}

void ArchiveView::showPendingAlert()
{
    m_alertQueued = false;
    // Read again here, since the error may have changed or been cleared between queueing and
    // showing.
    const std::optional<QString> message = m_archive.lastError();
    if (!message || m_alertShowing)
        return;
    m_alertShowing = true;
    Dialogs::shared().alert(QStringLiteral("Attenzione"), *message);
    m_alertShowing = false;
    // However the alert went away, the message is dealt with.
    m_archive.clearLastError();
}

} // namespace rodad
