/*
 * Checks who gets a turn of the mouse wheel on the cosmetic page: the page's scroll bar, or a
 * condition picker that holds the keyboard focus. The fixture shows the page in an active window
 * with something to scroll. Each test then picks a visible row, turns the wheel at a point in
 * window coordinates, and reads the outcome from both the model's conditions and the scroll bar's
 * value.
 */
#include "app/pages/ConditionPicker.h"
#include "app/pages/CosmeticEntryRow.h"
#include "app/pages/CosmeticPage.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"
#include "support/WheelInput.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::pagetest;
using namespace rodad::wheeltest;

namespace {

std::vector<Condition> conditionsOf(const RodadModel& model)
{
    std::vector<Condition> conditions;
    for (const CosmeticEntry& entry : model.cosmetic().entries)
        conditions.push_back(entry.condition);
    return conditions;
}

// The cosmetic page in a window low enough to scroll, with "Bordi e angoli" set to Ottimo.
struct CosmeticWheel : ::testing::Test {
    void SetUp() override
    {
        model = readyModel(fixtures::macBookSnapshot());
        ASSERT_TRUE(model);
        CosmeticAssessment cosmetic = model->cosmetic();
        cosmetic.entries[1].condition = Condition::excellent;
        model->setCosmetic(cosmetic);
        shownPage = std::make_unique<ShownPage>(SidebarSection::cosmetic, *model, 900, 520);
        page = qobject_cast<CosmeticPage*>(shownPage->page);
        ASSERT_TRUE(page);
        scroll = page->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        QApplication::setActiveWindow(window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    }
    QWidget* window() const { return shownPage->window.get(); }
    // The first entry row whose picker lies wholly inside the visible part of the page.
    CosmeticEntryRow* firstVisibleRow() const
    {
        const QRect visible = scroll->viewport()->rect();
        for (CosmeticEntryRow* row : shown<CosmeticEntryRow>(page)) {
            // Maps the picker into viewport coordinates, the same ones the visible rectangle uses,
            // so a picker cut off by the edge is rejected.
            const QRect picker(row->picker()->mapTo(scroll->viewport(), QPoint()), row->picker()->size());
            if (visible.contains(picker))
                return row;
        }
        return nullptr;
    }

    // Declared before the shown page, and so destroyed after it, because the page works on this
    // same model.
    std::unique_ptr<RodadModel> model;
    std::unique_ptr<ShownPage> shownPage;
    CosmeticPage* page = nullptr;
    QScrollArea* scroll = nullptr;
};

TEST_F(CosmeticWheel, TheWheelScrollsThePageAndChangesNoCondition)
{
    CosmeticEntryRow* row = firstVisibleRow();
    ASSERT_TRUE(row);
    struct Case {
        const char* what;
        QPoint point;
        int notches;
    };
    // The points are worked out once, before any scrolling, so the third case aims at the same
    // spot in the window. It must come last: the bar can only go back up after the earlier cases
    // have moved it down.
    const Case cases[] = {
        {"over an unfocused picker, downwards", centreInWindow(row->picker()), 6},
        {"over a row's title", row->mapTo(window(), QPoint(40, row->picker()->geometry().center().y())), 6},
        {"back up, over whatever is there now", centreInWindow(row->picker()), -6},
    };
    const std::vector<Condition> before = conditionsOf(*model);
    QScrollBar* bar = scroll->verticalScrollBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int scrolled = bar->value();
        turnWheel(window(), c.point, c.notches);
        EXPECT_EQ(conditionsOf(*model), before);
        if (c.notches > 0)
            EXPECT_GT(bar->value(), scrolled);
        else
            EXPECT_LT(bar->value(), scrolled);
        // The wheel gives no picker the focus either, so the next notch cannot turn one.
        EXPECT_EQ(qobject_cast<ConditionPicker*>(QApplication::focusWidget()), nullptr);
    }
    // Strong focus accepts Tab and click but not the wheel, which is what keeps a passing wheel
    // turn from focusing a picker.
    for (CosmeticEntryRow* shownRow : shown<CosmeticEntryRow>(page))
        EXPECT_EQ(shownRow->picker()->focusPolicy(), Qt::StrongFocus);
}

TEST_F(CosmeticWheel, APickerWithKeyboardFocusTakesTheWheel)
{
    CosmeticEntryRow* row = firstVisibleRow();
    ASSERT_TRUE(row);
    const int entry = int(shown<CosmeticEntryRow>(page).indexOf(row));
    row->picker()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(row->picker()->hasFocus());
    const Condition before = model->cosmetic().entries[std::size_t(entry)].condition;

    // One notch downwards moves the picker one step along kAllConditions, for example from index 1
    // to index 2, so the starting condition must not be the last.
    turnWheel(window(), centreInWindow(row->picker()), 1);
    EXPECT_EQ(model->cosmetic().entries[std::size_t(entry)].condition,
              kAllConditions[std::size_t(static_cast<int>(before) + 1)]);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
}

} // namespace
