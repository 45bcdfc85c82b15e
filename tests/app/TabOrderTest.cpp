/*
 * Checks how pages present themselves to a screen reader and to the Tab key. The first test drives
 * the condition pickers through Qt's accessible interfaces and follows a choice from there into
 * the model. The second opens pages one after another on a shared model and hands their tab stops
 * to a common check of names and reading order.
 */
#include "app/pages/CosmeticEntryRow.h"
#include "engine/CosmeticAssessment.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"
#include "support/TabOrder.h"

#include <QAccessible>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::pagetest;
using namespace rodad::taborder;

namespace {

TEST(AssistiveTechnology, EachConditionPickerIsNamedByThePartItRates)
{
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::cosmetic, *model);
    const QList<CosmeticEntryRow*> rows = shown<CosmeticEntryRow>(shownPage.page);
    ASSERT_EQ(static_cast<std::size_t>(rows.size()), model->cosmetic().entries.size());
    QStringList names;
    for (CosmeticEntryRow* row : rows) {
        // Qt owns the interface and keeps it in its cache, so it is not deleted here.
        QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(row->picker());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->role(), QAccessible::ComboBox);
        EXPECT_EQ(picker->text(QAccessible::Value), row->picker()->currentText());
        names << picker->text(QAccessible::Name);
        // Choosing through the accessible value writes the condition, as the list does.
        picker->setText(QAccessible::Value, conditionLabel(Condition::good));
        EXPECT_EQ(row->picker()->currentText(), conditionLabel(Condition::good));
        // The name must still be the part's title after the value has changed.
        EXPECT_EQ(picker->text(QAccessible::Name), names.back());
        EXPECT_TRUE(picker->actionInterface() && picker->actionInterface()->actionNames().contains(
                                                     QAccessibleActionInterface::showMenuAction()));
    }
    QStringList titles;
    for (const CosmeticEntry& entry : model->cosmetic().entries)
        titles << entry.title;
    // Rows and entries are compared in order, so a picker named after its neighbour's part fails.
    EXPECT_EQ(names, titles);
    // The choice must have reached the model, not just the text of the picker.
    for (const CosmeticEntry& entry : model->cosmetic().entries)
        EXPECT_EQ(entry.condition, Condition::good) << entry.title.toStdString();
}

TEST(AssistiveTechnology, TabFollowsEachPageTopToBottomAndEveryStopHasAName)
{
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    // The sections are listed by hand: a new one is covered only once it is added here.
    for (SidebarSection section : {SidebarSection::overview, SidebarSection::battery, SidebarSection::storage,
                                   SidebarSection::locks, SidebarSection::security, SidebarSection::startup,
                                   SidebarSection::cosmetic, SidebarSection::prep}) {
        SCOPED_TRACE(static_cast<int>(section));
        ShownPage shownPage(section, *model, 900, 900);
        ASSERT_TRUE(shownPage.page);
        const QList<QWidget*> stops = tabStops(shownPage.page, shownPage.page);
        expectNamedAndInReadingOrder(shownPage.page, stops);
    }
}

} // namespace
