/*
 * Checks both directions between a card's note field and the model: edits made through the
 * accessible interface are stored, and text set in the model is displayed without being written
 * back.
 */
#include "SheetTestSupport.h"
#include "functional/TestCard.h"
#include "support/Accessibility.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::sheettest;
using namespace rodad::accessibletest;

namespace {

TEST(TestCardNoteEdits, TheNoteStoresEditsFromTheAccessibleInterface)
{
    const std::unique_ptr<RodadModel> model = emptyModel();
    ShownTestsPage shown{*model};
    TestCard* wifi = shown.page->cards().at(static_cast<std::size_t>(TestID::wifi));
    expectEveryAccessibleEditStored(wifi->noteField(), [&] { return model->tests().entry(TestID::wifi).note; });
    EXPECT_EQ(model->tests().entry(TestID::bluetooth).note, QString());
}

TEST(TestCardNoteEdits, ANoteTheModelSetsIsShownNotWrittenBack)
{
    const std::unique_ptr<RodadModel> model = emptyModel();
    ShownTestsPage shown{*model};
    TestCard* wifi = shown.page->cards().at(static_cast<std::size_t>(TestID::wifi));
    FunctionalTests tests = model->tests();
    // Longer than the field accepts, so the field shows a cut copy. Writing that copy back would
    // shorten the model's 40000 characters, which the last check would catch.
    tests.entries.at(static_cast<std::size_t>(TestID::wifi)).note = QString(40000, QLatin1Char('w'));
    model->setTests(tests);
    EXPECT_EQ(wifi->noteField()->text().size(), wifi->noteField()->maxLength());
    EXPECT_EQ(model->tests().entry(TestID::wifi).note.size(), 40000);
}

} // namespace
