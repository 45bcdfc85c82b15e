/*
 * Checks the archive window's behaviour against the fixture archive: searching, filtering,
 * sorting, deleting, copying, exporting and the detail pane. Most tests work through the view's
 * widgets, actions and accessors without showing the window; only the sorting test shows it, since
 * it clicks on header positions. Loading is asynchronous, so a test waits for the archive to
 * settle after building a view and after a deletion. Answers for dialogs are queued before the
 * action that asks for them, and the recorded requests, alerts and opened URLs are read back
 * afterwards.
 */
#include "ArchiveWindowFixture.h"

#include "app/components/GradeBadge.h"
#include "app/components/SymbolText.h"
#include "engine/Formatting.h"
#include "platform/Dialogs.h"
#include "platform/Workspace.h"
#include "report/archive/ArchiveDetail.h"
#include "report/archive/ArchiveTableModel.h"
#include "report/archive/ArchiveView.h"
#include "report/archive/ContentUnavailableView.h"
#include "report/archive/ReportArchive.h"
#include "support/TempTree.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;
using namespace archivewindow;

namespace {

TEST_F(ArchiveWindow, SearchAndGradeFilterDecideTheRowsTheFooterAndTheExport)
{
    struct Case {
        const char* what;
        QString search;
        std::optional<Grade> grade;
        QStringList rows;
        QString footer;
    };
    // The footer gives a plain count when nothing narrows the list and "n di 5 report" otherwise.
    // The rows also fix which fields are searched: model, serial, number, reference and operator
    // match without regard to case, while grade title, chip and shop name do not. Spaces and tabs
    // around the text are dropped, but a line break stays part of it, so "giulia\n" finds nothing
    // although "GIULIA" finds kA.
    const Case cases[] = {
        {"everything, newest first", QString(), std::nullopt, {kE, kD, kC, kB, kA}, QStringLiteral("5 report")},
        {"spaces, tab and capitals around a serial", QStringLiteral("  C02AAA111\t"), std::nullopt, {kC, kA},
         QStringLiteral("2 di 5 report")},
        {"a report number in lower case", QStringLiteral("vxr-20260302"), std::nullopt, {kB},
         QStringLiteral("1 di 5 report")},
        {"the model", QStringLiteral("macbook air"), std::nullopt, {kB, kA}, QStringLiteral("2 di 5 report")},
        {"the reference", QStringLiteral("rossi"), std::nullopt, {kC}, QStringLiteral("1 di 5 report")},
        {"the operator", QStringLiteral("GIULIA"), std::nullopt, {kA}, QStringLiteral("1 di 5 report")},
        {"only in a grade title", QStringLiteral("ottime"), std::nullopt, {}, QStringLiteral("0 di 5 report")},
        {"only in the chip", QStringLiteral("m2 pro"), std::nullopt, {}, QStringLiteral("0 di 5 report")},
        {"only in the shop name", QStringLiteral("bottega"), std::nullopt, {}, QStringLiteral("0 di 5 report")},
        {"a line break is not trimmed", QStringLiteral("giulia\n"), std::nullopt, {}, QStringLiteral("0 di 5 report")},
        {"unknown grade text counts as blocked", QString(), Grade::blocked, {kE, kD}, QStringLiteral("2 di 5 report")},
        {"grade A", QString(), Grade::a, {kA}, QStringLiteral("1 di 5 report")},
        {"grade C", QString(), Grade::c, {kC}, QStringLiteral("1 di 5 report")},
        {"search and filter together", QStringLiteral("c02aaa111"), Grade::a, {kA}, QStringLiteral("1 di 5 report")},
    };
    for (const Case& item : cases) {
        // A new view for each case starts without the search text and grade filter of the case
        // before.
        ArchiveView view(m_archive);
        ASSERT_TRUE(archivetest::settled(m_archive));
        view.searchField()->setText(item.search);
        view.setGradeFilter(item.grade);
        EXPECT_EQ(idsOf(view.visibleEntries()), item.rows) << item.what;
        EXPECT_EQ(view.footerText(), item.footer) << item.what;
        // Export is available exactly when at least one row is visible.
        EXPECT_EQ(view.exportAction()->isEnabled(), !item.rows.isEmpty()) << item.what;
        // A search without hits is not an empty archive: the placeholder stays away even at "0 di
        // 5 report", because five reports are still stored.
        EXPECT_FALSE(view.showsEmptyArchive()) << item.what;
    }
}

TEST_F(ArchiveWindow, TheGradePickerOffersTheFiveChoicesInOrder)
{
    ArchiveView view(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    QStringList items;
    for (int i = 0; i < view.gradePicker()->count(); ++i)
        items << view.gradePicker()->itemText(i);
    EXPECT_EQ(items, (QStringList{"Tutti i giudizi", "Grado A", "Grado B", "Grado C", "Bloccati"}));
    EXPECT_EQ(view.gradePicker()->accessibleName(), QStringLiteral("Giudizio"));
    // Index 4 is "Bloccati". It must give the same two rows as setting the blocked filter in code,
    // including kE, whose grade text is unknown.
    view.gradePicker()->setCurrentIndex(4);
    EXPECT_EQ(idsOf(view.visibleEntries()), (QStringList{kE, kD}));
    // The first choice removes the filter again, so all five reports return.
    view.gradePicker()->setCurrentIndex(0);
    EXPECT_EQ(view.visibleEntries().size(), 5u);
}

TEST_F(ArchiveWindow, AnEmptyArchiveShowsThePlaceholderAZeroFooterAndNoExport)
{
    TempTree empty;
    // A separate archive in a folder this test writes nothing to; the fixture's own archive
    // already holds five reports.
    ReportArchive archive(empty.path(QStringLiteral("Archivio")));
    ArchiveView view(archive);
    ASSERT_TRUE(archivetest::settled(archive));
    EXPECT_TRUE(view.showsEmptyArchive());
    auto* placeholder = view.findChild<ContentUnavailableView*>(QStringLiteral("emptyArchive"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->title(), QStringLiteral("Archivio vuoto"));
    EXPECT_EQ(placeholder->description(), QStringLiteral("Ogni report PDF che crei viene salvato qui."));
    // With no reports at all the footer uses the plain form, not "0 di 0 report".
    EXPECT_EQ(view.footerText(), QStringLiteral("0 report"));
    EXPECT_FALSE(view.exportAction()->isEnabled());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Archivio report"));
    EXPECT_EQ(view.searchField()->placeholderText(), QStringLiteral("Seriale, modello, numero o riferimento"));
}

TEST_F(ArchiveWindow, ClickingModelSortsNumbersByValueAndClickingAgainReverses)
{
    ArchiveView view(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QHeaderView* header = view.table()->horizontalHeader();
    // Clicks the middle of a column title in header viewport coordinates. Position and width are
    // read at each click, so the point stays right if the sections have changed meanwhile.
    const auto clickTitle = [&](int column) {
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    };
    // Leaves only kA and kB, the two reports whose model numbers show the difference between
    // numeric and plain text order.
    view.searchField()->setText(QStringLiteral("macbook"));

    // The first click on a new column sorts ascending. Compared as plain text, "Air 10" would come
    // first, because "1" sorts before "2".
    clickTitle(ArchiveTableModel::modelColumn);
    EXPECT_EQ(idsOf(view.visibleEntries()), (QStringList{kA, kB}));  // "Air 2" before "Air 10"
    clickTitle(ArchiveTableModel::modelColumn);
    EXPECT_EQ(idsOf(view.visibleEntries()), (QStringList{kB, kA}));

    // Brings all five rows back, so the next two sorts are checked on the full list.
    view.searchField()->clear();
    // Sorting goes by the shown grade text, unlike the filter, which treats kE and kD alike as
    // blocked: here "X" and "—" remain distinct and kE comes before kD.
    clickTitle(ArchiveTableModel::gradeColumn);
    EXPECT_EQ(idsOf(view.visibleEntries()), (QStringList{kA, kB, kC, kE, kD}));  // "A" < … < "X" < "—"
    // A first click on the date column gives oldest first, the reverse of the order in which the
    // window opens.
    clickTitle(ArchiveTableModel::dateColumn);
    EXPECT_EQ(idsOf(view.visibleEntries()), (QStringList{kA, kB, kC, kD, kE}));
}

TEST_F(ArchiveWindow, DeletionPassesThroughTheConfirmationAndKeepsOrClearsTheSelection)
{
    struct Case {
        const char* what;
        QString selected;
        QString deleted;
        bool fromDetail;
        bool confirmed;
        std::optional<QString> selectionAfter;
    };
    // Three outcomes for the selection: deleting the selected report clears it, deleting another
    // one leaves it on kA, and a refused confirmation changes nothing on disk or in the view.
    const Case cases[] = {
        {"the selected report, from the detail", kC, kC, true, true, std::nullopt},
        {"another report, from the context menu", kA, kB, false, true, kA},
        {"cancelled", kA, kA, true, false, kA},
    };
    for (const Case& item : cases) {
        // The previous case may have deleted a report that was then written back to disk, so the
        // archive has to read the folder again before the count of five can hold.
        m_archive.reload();
        ASSERT_TRUE(archivetest::settled(m_archive));
        ASSERT_EQ(m_archive.entries().size(), 5u) << item.what;
        ArchiveView view(m_archive);
        // Waits once more, since building the view can start a load of its own; selecting a row
        // before it ends would work on a list about to be replaced.
        ASSERT_TRUE(archivetest::settled(m_archive));
        view.table()->selectRow(rowOf(view, item.selected));
        ASSERT_EQ(view.selection(), item.selected) << item.what;
        m_dialogs->confirmAnswers.push_back(item.confirmed);
        // The dialogs object is shared by the cases, so old requests are dropped to let the check
        // for exactly one request count this case alone.
        m_dialogs->confirmRequests.clear();

        if (item.fromDetail) {
            // The button in the detail acts on the selected report, so a case that uses it must
            // name the same report twice.
            ASSERT_EQ(item.selected, item.deleted);
            QPushButton* remove = nullptr;
            // The button is found by its visible text, which therefore has to match exactly,
            // ellipsis included.
            for (QPushButton* button : view.detail()->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("Elimina dall'archivio\u2026"))
                    remove = button;
            }
            ASSERT_NE(remove, nullptr) << item.what;
            remove->click();
            ASSERT_TRUE(archivetest::settled(m_archive));
        } else {
            // The menu is owned here and never shown; triggering its action runs the deletion
            // without pointer events. It has to stay alive until the trigger has returned.
            const std::unique_ptr<QMenu> menu = view.contextMenu(cell(view, item.deleted));
            auto* remove = menu->findChild<QAction*>(QStringLiteral("deleteAction"));
            ASSERT_NE(remove, nullptr) << item.what;
            remove->trigger();
            ASSERT_TRUE(archivetest::settled(m_archive));
        }

        ASSERT_EQ(m_dialogs->confirmRequests.size(), 1u) << item.what;
        const ConfirmRequest& request = m_dialogs->confirmRequests.front();
        EXPECT_EQ(request.title, QStringLiteral("Eliminare il report ") + item.deleted + QLatin1Char('?'));
        EXPECT_EQ(request.message, QStringLiteral("Il PDF e la scheda vengono cancellati dall'archivio. Le copie che "
                                                  "hai salvato altrove o consegnato restano."));
        EXPECT_EQ(request.confirmText, QStringLiteral("Elimina"));
        EXPECT_EQ(request.cancelText, QStringLiteral("Annulla"));

        // The list and the disk must agree: a confirmed deletion removes both the row and the
        // report's folder, and a cancelled one keeps both.
        const bool gone = !idsOf(view.visibleEntries()).contains(item.deleted);
        EXPECT_EQ(gone, item.confirmed) << item.what;
        EXPECT_EQ(QFileInfo::exists(m_tree.path(QStringLiteral("Archivio/") + item.deleted)), !item.confirmed)
            << item.what;
        EXPECT_EQ(view.selection(), item.selectionAfter) << item.what;
        // The detail follows the selection: it holds an entry exactly when a report is still
        // selected.
        EXPECT_EQ(view.detail()->entry().has_value(), item.selectionAfter.has_value()) << item.what;
        if (item.selectionAfter) {
            EXPECT_EQ(view.detail()->entry()->id, *item.selectionAfter) << item.what;
            EXPECT_EQ(view.table()->selectionModel()->selectedRows().size(), 1) << item.what;
        }
        // Put the fixture back for the next case.
        SetUp();
    }
}

TEST_F(ArchiveWindow, AMissingPDFIsListedOpensNothingAndItsCopyFailsInTheAlert)
{
    ArchiveView view(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    ASSERT_GE(rowOf(view, kE), 0);

    // The signal is emitted directly, so no visible window is needed. kE has no PDF, so nothing
    // may be opened; kA then shows that the same gesture does open an existing one, and only once.
    emit view.table()->doubleClicked(cell(view, kE));
    EXPECT_TRUE(m_workspace->opened.empty());
    emit view.table()->doubleClicked(cell(view, kA));
    ASSERT_EQ(m_workspace->opened.size(), 1u);
    EXPECT_EQ(m_workspace->opened.front(), m_archive.pdfURL(entry(kA)));

    const std::unique_ptr<QMenu> menu = view.contextMenu(cell(view, kE));
    QStringList texts;
    // Separators have no text of their own here, so a dash marks their place and the comparison
    // covers grouping as well as order.
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(texts, (QStringList{"Apri PDF", "Salva una copia\u2026", "—", "Elimina\u2026"}));
    // The target has to be queued before the trigger, because the save dialog is answered from
    // this list.
    m_dialogs->saveAnswers.push_back(m_tree.path(QStringLiteral("copia.pdf")));
    // Position 1 is "Salva una copia…", as the comparison above has just established.
    menu->actions().at(1)->trigger();
    ASSERT_EQ(m_dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(m_dialogs->saveRequests.front().proposedName, QStringLiteral("Vexo Rodad C02EEE555 ") + kE + ".pdf");

    // The alert comes from the event loop, then the message is cleared.
    EXPECT_TRUE(m_dialogs->alerts.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(m_dialogs->alerts.size(), 1u);
    EXPECT_EQ(m_dialogs->alerts.front().first, QStringLiteral("Attenzione"));
    EXPECT_TRUE(m_dialogs->alerts.front().second.startsWith(QStringLiteral("Non è stato possibile salvare la copia: ")));
    // The error is gone once the alert has shown it, so the same failure is not reported again.
    EXPECT_FALSE(m_archive.lastError().has_value());
    // A failed copy must leave no file at the chosen target.
    EXPECT_FALSE(QFileInfo::exists(m_tree.path(QStringLiteral("copia.pdf"))));
}

TEST_F(ArchiveWindow, ARightClickOutsideTheRowsHasNoMenu)
{
    ArchiveView view(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    // An invalid index, as from a click below the last row, still yields a menu object, but one
    // without actions.
    EXPECT_TRUE(view.contextMenu(QModelIndex())->actions().isEmpty());
    EXPECT_FALSE(view.contextMenu(cell(view, kB))->actions().isEmpty());
}

TEST_F(ArchiveWindow, TheDetailShowsFactsDefectsMissingChecksAndTheMacsOtherReports)
{
    ArchiveView view(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    // Nothing is selected when the window opens, so the detail starts with its placeholder.
    EXPECT_FALSE(view.detail()->entry().has_value());
    auto* placeholder = view.detail()->findChild<ContentUnavailableView*>(QStringLiteral("noSelection"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->title(), QStringLiteral("Nessun report selezionato"));
    EXPECT_EQ(placeholder->description(), QStringLiteral("Scegli un report dall'elenco. Doppio clic per aprire il PDF."));

    view.table()->selectRow(rowOf(view, kC));
    ASSERT_EQ(view.detail()->entry()->id, kC);
    QStringList labels;
    for (const auto& [label, value] : ArchiveDetail::infoRows(*view.detail()->entry()))
        labels << label;
    // A reference but no operator.
    EXPECT_EQ(labels, (QStringList{"Report", "Data", "Seriale", "Chip", "Memoria", "Disco", "Batteria", "Riferimento"}));
    // Each of a card's texts stands alone, in the detail and in the table: shown as stored,
    // with no invisible control around it for a screen reader to meet.
    for (const auto& [label, value] : ArchiveDetail::infoRows(*view.detail()->entry()))
        EXPECT_EQ(withoutBidiControls(value), value) << label.toStdString();
    const QAbstractItemModel* rows = view.table()->model();
    EXPECT_EQ(rows->index(rowOf(view, kC), ArchiveTableModel::modelColumn).data().toString(), view.detail()->entry()->model);
    EXPECT_EQ(rows->index(rowOf(view, kC), ArchiveTableModel::serialColumn).data().toString(), view.detail()->entry()->serial);
    // Gives a marker instead of dereferencing null, so the same helper can check both a line's
    // text and its absence.
    const auto text = [&](const char* name) {
        const auto* line = view.detail()->findChild<SymbolText*>(QString::fromLatin1(name));
        return line ? line->text() : QStringLiteral("<none>");
    };
    EXPECT_EQ(text("failedTests"), QStringLiteral("Difetti: Tastiera, Altoparlanti"));
    // The line appears when either count is above zero and then prints both, so kC shows "0 test"
    // beside its 3 open cosmetic items.
    EXPECT_EQ(text("pendingChecks"), QStringLiteral("Verifica incompleta: 0 test e 3 voci estetiche non eseguiti"));
    EXPECT_NE(view.detail()->findChild<QLabel*>(QStringLiteral("historyHeading")), nullptr);
    const auto history = view.detail()->findChildren<QWidget*>(QStringLiteral("historyRow"));
    // kA is the other report of the same Mac. One row, with grade A, shows that the report on
    // display is not listed in its own history.
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.front()->findChild<GradeBadge*>()->grade(), Grade::a);
    QStringList badges;
    for (const GradeBadge* badge : view.detail()->findChildren<GradeBadge*>())
        badges << QString::number(badge->width());
    // The detail also holds the smaller history badge, so the check asks only that some badge is
    // 48 wide, not that a particular one is.
    EXPECT_TRUE(badges.contains(QStringLiteral("48")));

    // The only report of its Mac, all tests done, an operator and no reference.
    view.table()->selectRow(rowOf(view, kB));
    QCoreApplication::processEvents();  // the replaced content goes
    EXPECT_EQ(text("failedTests"), QStringLiteral("<none>"));
    EXPECT_EQ(text("pendingChecks"), QStringLiteral("<none>"));
    // The heading disappears along with the rows when the Mac has no other report.
    EXPECT_EQ(view.detail()->findChild<QLabel*>(QStringLiteral("historyHeading")), nullptr);
    labels.clear();
    for (const auto& [label, value] : ArchiveDetail::infoRows(*view.detail()->entry()))
        labels << label;
    // The operator comes last, and a missing reference drops its row altogether instead of leaving
    // an empty value.
    EXPECT_EQ(labels.back(), QStringLiteral("Operatore"));
    EXPECT_FALSE(labels.contains(QStringLiteral("Riferimento")));

    // An unknown grade text shows the blocked badge.
    view.table()->selectRow(rowOf(view, kE));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.detail()->findChild<GradeBadge*>()->grade(), Grade::blocked);
    EXPECT_EQ(text("pendingChecks"), QStringLiteral("Verifica incompleta: 2 test e 0 voci estetiche non eseguiti"));
}

TEST_F(ArchiveWindow, RefusedCardsNeverBecomeRowsAndReopeningReadsTheFolderAgain)
{
    {
        // The inner scope destroys the first view before the new card is written, so the second
        // view stands for closing and reopening the window on the same archive.
        ArchiveView view(m_archive);
        ASSERT_TRUE(archivetest::settled(m_archive));
        // The fixture folder holds seven cards, and the two refused ones must not show up even as
        // blank rows.
        EXPECT_EQ(view.table()->model()->rowCount(), 5);
        for (const ArchiveEntry& shown : view.visibleEntries())
            EXPECT_TRUE(isSafeArchiveID(shown.id)) << shown.id.toStdString();
    }
    ArchiveEntry added = archivetest::sampleEntry(QStringLiteral("VXR-20260310-NEW1"), archivetest::utc(2026, 3, 10));
    m_tree.write(QStringLiteral("Archivio/VXR-20260310-NEW1/scheda.json"), encodeArchiveCard(added));
    ArchiveView reopened(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    // 10 March is later than kE's 5 March, so the added report has to lead the newest-first list.
    EXPECT_EQ(reopened.visibleEntries().front().id, QStringLiteral("VXR-20260310-NEW1"));
    EXPECT_EQ(reopened.footerText(), QStringLiteral("6 report"));
}

TEST_F(ArchiveWindow, TheToolbarExportsTheVisibleRowsInTableOrderAndShowsTheFolder)
{
    ArchiveView view(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    EXPECT_EQ(view.exportAction()->text(), QStringLiteral("Esporta elenco CSV\u2026"));
    EXPECT_EQ(view.exportAction()->toolTip(), QStringLiteral("Esporta l'elenco visibile in un file per Excel o Numbers"));
    EXPECT_EQ(view.folderAction()->text(), QStringLiteral("Mostra cartella"));
    EXPECT_EQ(view.folderAction()->toolTip(), QStringLiteral("Apri la cartella dell'archivio nel Finder"));

    view.setGradeFilter(Grade::blocked);
    // Ascending numbers put kD before kE, the opposite of the opening order, so the file can only
    // match if the export follows the table's current sorting.
    view.table()->sortByColumn(ArchiveTableModel::numberColumn, Qt::AscendingOrder);
    const QString target = m_tree.path(QStringLiteral("elenco.csv"));
    m_dialogs->saveAnswers.push_back(target);
    view.exportAction()->trigger();
    // The file may appear after trigger has returned, so the test waits up to 20 seconds for it
    // before reading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(target); }, 20000));
    const QList<QByteArray> lines = archivetest::contents(target).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(kD.toUtf8()));
    EXPECT_TRUE(lines[2].contains(kE.toUtf8()));
    // Three CRLF endings mean one leading line and two reports, each terminated, with nothing
    // exported for the three filtered-out rows.
    EXPECT_EQ(archivetest::contents(target).count("\r\n"), 3);

    view.folderAction()->trigger();
    // A count of one also shows that the export itself opened nothing.
    ASSERT_EQ(m_workspace->opened.size(), 1u);
    EXPECT_EQ(m_workspace->opened.front(), QUrl::fromLocalFile(m_archive.archiveFolder()));
}

} // namespace
