/*
 * Shows the archive window with real entries and checks that the table's columns fit at the
 * default size, when wider, and after returning to the default. Column positions depend on the
 * window system, so each measurement waits until the window has been exposed or resized.
 */
#include "ArchiveWindowFixture.h"

#include "report/archive/ArchiveTableModel.h"
#include "report/archive/ArchiveView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;
using namespace archivewindow;

namespace {

// Every column is in view and no title or report number is cut.
void expectColumnsFit(const ArchiveView& view)
{
    const QTableView* table = view.table();
    const QHeaderView* header = table->horizontalHeader();
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    const int number = ArchiveTableModel::numberColumn;
    // Compares the right edge of the number column with the viewport's width.
    EXPECT_LE(header->sectionViewportPosition(number) + header->sectionSize(number), table->viewport()->width());
    EXPECT_GE(header->sectionSize(number), header->sectionSizeHint(number));
    // Needs at least one row, which the caller asserts first.
    const QModelIndex id = table->model()->index(0, number);
    // Uses the font the model gives for this cell, since the table's own font could give a
    // different width.
    const QFontMetrics cell(id.data(Qt::FontRole).value<QFont>());
    EXPECT_GT(header->sectionSize(number), cell.horizontalAdvance(id.data().toString()) + 8);
    for (int section = 0; section < ArchiveTableModel::columnTotal; ++section)
        EXPECT_GE(header->sectionSize(section), ArchiveTableModel::minimumWidth(section)) << section;
}

TEST_F(ArchiveWindow, EveryColumnFitsTheWindowAtItsDefaultSize)
{
    ArchiveView view(m_archive);
    // The entries must be in place before the columns are measured.
    ASSERT_TRUE(archivetest::settled(m_archive));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_EQ(view.size(), QSize(1100, 640));
    ASSERT_GT(view.table()->model()->rowCount(), 0);
    QCoreApplication::processEvents();
    expectColumnsFit(view);

    // Wider, the columns keep what they have; back at the default they fit again.
    view.resize(1500, 640);
    // A resize may reach the window later, so the test waits for the new width instead of assuming
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.width() == 1500; }, 10000));
    expectColumnsFit(view);
    view.resize(1100, 640);
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.width() == 1100; }, 10000));
    // Lets pending layout events run before the columns are measured again.
    QCoreApplication::processEvents();
    expectColumnsFit(view);
}

} // namespace
