/*
 * Checks the free-text fields of the cosmetic page in both directions: edits made through the
 * accessible interface must reach the model, and text set in the model must be shown without being
 * written back. Each test opens the page on a ready model and compares the widgets with the
 * model's values.
 */
#include "app/pages/CosmeticEntryRow.h"
#include "app/pages/CosmeticPage.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/Accessibility.h"
#include "support/PageFixtures.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::pagetest;
using namespace rodad::accessibletest;

namespace {

TEST(CosmeticFieldEdits, EntryNotesAndCustomerNotesStoreEditsFromTheAccessibleInterface)
{
    const auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::cosmetic, *model);
    const QList<CosmeticEntryRow*> rows = shown<CosmeticEntryRow>(shownPage.page);
    ASSERT_EQ(rows.size(), 8);
    {
        SCOPED_TRACE("entry note");
        // Row and entry share the index 2; the lambda reads the model anew for each edit, because
        // cosmetic() may have changed since.
        expectEveryAccessibleEditStored(rows[2]->noteField(), [&] { return model->cosmetic().entries[2].note; });
    }
    const QList<QPlainTextEdit*> notes = shown<QPlainTextEdit>(shownPage.page);
    ASSERT_EQ(notes.size(), 1);
    {
        SCOPED_TRACE("notes for the customer");
        expectEveryAccessibleEditStored(notes.front(), [&] { return model->notes(); });
    }
}

TEST(CosmeticFieldEdits, NotesTheModelSetsAreShownNotWrittenBack)
{
    const auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::cosmetic, *model);
    CosmeticEntryRow* row = shown<CosmeticEntryRow>(shownPage.page).value(0);
    ASSERT_TRUE(row);

    // Longer than a line edit holds: the field shows what it can, the model keeps it all.
    CosmeticAssessment cosmetic = model->cosmetic();
    cosmetic.entries[0].note = QString(40000, QLatin1Char('n'));
    model->setCosmetic(cosmetic);
    EXPECT_EQ(row->noteField()->text().size(), row->noteField()->maxLength());
    // Had the field written its shortened text back, the stored note would have shrunk to
    // maxLength().
    EXPECT_EQ(model->cosmetic().entries[0].note.size(), 40000);
}

} // namespace
