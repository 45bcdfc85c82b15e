/*
 * Drives the archive window with synthetic mouse and key events and checks what the operator then
 * sees: selection, menu, dates and painted text. Each test builds its view on the fixture's
 * archive, waits for the load to settle, then shows the window and waits for exposure, because
 * cell rectangles and grabbed pixels need a laid-out window. Dialog answers come from the scripted
 * dialogs, so a confirmation never waits for a person.
 */
#include "ArchiveWindowFixture.h"

#include "engine/Formatting.h"
#include "report/archive/ArchiveDetail.h"
#include "report/archive/ArchiveTableModel.h"
#include "report/archive/ArchiveTextDelegate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cstdlib>

using namespace rodad;
using namespace archivewindow;

namespace {

TEST_F(ArchiveWindow, ARightClickOpensTheRowsMenuWithoutMovingTheSelection)
{
    ArchiveView view(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget* rows = view.table()->viewport();
    // Looks the row up again on each call, since a report's row number changes when the list does.
    const auto centre = [&](const QString& id) { return view.table()->visualRect(cell(view, id)).center(); };
    QTest::mouseClick(rows, Qt::LeftButton, {}, centre(kA));
    ASSERT_EQ(view.selection(), kA);

    // The operator picks "Elimina…" in the menu with the mouse and confirms.
    QStringList menuTexts;
    QTimer picker;
    picker.setInterval(10);
    // Polling every 10 ms lets the click happen whether the menu opens inside sendEvent below or a
    // little later; code placed after sendEvent could not act while a menu still holds it.
    QObject::connect(&picker, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopping before the click keeps a later tick from collecting the texts a second time.
        picker.stop();
        for (QAction* action : menu->actions())
            menuTexts << action->text();
        auto* remove = menu->findChild<QAction*>(QStringLiteral("deleteAction"));
        if (remove)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
        else
            menu->close();
    });
    picker.start();
    // The answer is queued before the menu opens, because the confirmation is asked while the
    // click on the entry is still being handled.
    m_dialogs->confirmAnswers.push_back(true);

    // Computed once while kB still has a row: the release below comes after the deletion and needs
    // the same point.
    const QPoint onB = centre(kB);
    QTest::mousePress(rows, Qt::RightButton, {}, onB);
    EXPECT_EQ(view.selection(), kA) << "the right press selected the row under it";
    ASSERT_TRUE(view.detail()->entry().has_value());
    EXPECT_EQ(view.detail()->entry()->id, kA);
    QContextMenuEvent request(QContextMenuEvent::Mouse, onB, rows->mapToGlobal(onB));
    QApplication::sendEvent(rows, &request);
    QTest::mouseRelease(rows, Qt::RightButton, {}, onB);
    ASSERT_TRUE(archivetest::settled(m_archive));

    EXPECT_TRUE(menuTexts.contains(QStringLiteral("Elimina\u2026"))) << menuTexts.join(" | ").toStdString();
    ASSERT_EQ(m_dialogs->confirmRequests.size(), 1u);
    EXPECT_EQ(m_dialogs->confirmRequests.front().title, QStringLiteral("Eliminare il report ") + kB + QLatin1Char('?'));
    EXPECT_FALSE(idsOf(view.visibleEntries()).contains(kB));
    EXPECT_EQ(view.selection(), kA);
    ASSERT_TRUE(view.detail()->entry().has_value());
    EXPECT_EQ(view.detail()->entry()->id, kA);
    const QModelIndexList selected = view.table()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    // The selection must follow the report, not the row number: newest first, kA sits in row 4,
    // and in row 3 once kB above it is gone.
    EXPECT_EQ(selected.front().row(), rowOf(view, kA));
}

TEST_F(ArchiveWindow, OpensAt1100By640AndShowsItalianDatesWhateverTheSystemLocale)
{
    // Declared before the view, so the zone and locale are in force for all its formatting and are
    // restored only after the view is destroyed.
    const archivetest::ForeignLocaleInZone english(archivetest::kRomeLikeZone);
    const ArchiveEntry late = archivetest::sampleEntry(QStringLiteral("VXR-20261218-LATE"),
                                                       archivetest::utc(2026, 12, 18, 0, 52, 35));
    m_tree.write(QStringLiteral("Archivio/VXR-20261218-LATE/scheda.json"), encodeArchiveCard(late));
    ArchiveView view(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.size(), QSize(1100, 640));

    const QModelIndex date = cell(view, late.id, ArchiveTableModel::dateColumn);
    const QString shown = date.data().toString();
    // 00:52:35 UTC is one hour later in winter time, so 01:52 on the same day, with the seconds
    // dropped.
    EXPECT_EQ(shown, QStringLiteral("18 dic 2026, 01:52"));
    // Every month fits its column in full.
    const int column = view.table()->horizontalHeader()->sectionSize(ArchiveTableModel::dateColumn);
    // Day 28 exists in each month. The pattern would match a capitalised English month such as
    // "Dec ".
    for (int month = 1; month <= 12; ++month) {
        const QString text = ArchiveTableModel::dateText(QDateTime(QDate(2026, month, 28), QTime(23, 59)));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Z][a-z]{2} ")))) << text.toStdString();
        EXPECT_LT(view.table()->fontMetrics().horizontalAdvance(text), column) << text.toStdString();
    }

    view.table()->selectRow(date.row());
    QStringList values;
    for (const auto& [label, value] : ArchiveDetail::infoRows(*view.detail()->entry()))
        values << value;
    EXPECT_TRUE(values.contains(QStringLiteral("18 dicembre 2026 alle ore 01:52"))) << values.join(" | ").toStdString();
}

TEST_F(ArchiveWindow, CellTextsAreDrawnAndShapedOnceAcrossKeystrokes)
{
    ArchiveView view(m_archive);
    ASSERT_TRUE(archivetest::settled(m_archive));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto* delegate = qobject_cast<ArchiveTextDelegate*>(view.table()->itemDelegate());
    ASSERT_NE(delegate, nullptr);

    // Ink in the model and serial cells of the first row, none at their far right.
    const auto inked = [&](int row, int column) {
        const QImage frame = view.table()->viewport()->grab().toImage();
        const QRect cellRect = view.table()->visualRect(view.table()->model()->index(row, column));
        // The background colour is sampled near the top right corner, which the text must not
        // reach; a pixel counts as ink when its lightness differs by more than 60.
        const QColor ground = frame.pixelColor(cellRect.right() - 1, cellRect.top() + 1);
        int ink = 0;
        for (int y = cellRect.top(); y <= cellRect.bottom(); ++y) {
            for (int x = cellRect.left(); x <= cellRect.right(); ++x) {
                const QColor pixel = frame.pixelColor(x, y);
                ink += std::abs(pixel.lightness() - ground.lightness()) > 60 ? 1 : 0;
            }
        }
        return ink;
    };
    EXPECT_GT(inked(0, ArchiveTableModel::modelColumn), 20);
    EXPECT_GT(inked(0, ArchiveTableModel::serialColumn), 20);
    // Read after the grabs above have painted the cells, so it is the baseline for the typing
    // below.
    const qsizetype shaped = delegate->shapedCount();
    EXPECT_GT(shaped, 0);

    // Typing narrows the rows to texts already shaped at these widths.
    view.searchField()->setFocus();
    QTest::keyClicks(view.searchField(), QStringLiteral("c02aaa111"));
    ASSERT_EQ(idsOf(view.visibleEntries()), (QStringList{kC, kA}));
    EXPECT_GT(inked(1, ArchiveTableModel::serialColumn), 20);
    // Removing the last character filters again, and the grab forces a paint; the count must still
    // equal the baseline.
    QTest::keyClick(view.searchField(), Qt::Key_Backspace);
    view.table()->viewport()->grab();
    EXPECT_EQ(delegate->shapedCount(), shaped);
}

} // namespace
