/*
 * Walks the keyboard focus chain of the tests page and checks names and reading order.
 */
#include "SheetTestSupport.h"
#include "support/TabOrder.h"

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::sheettest;
using namespace rodad::taborder;

namespace {

TEST(TestsPageTabOrder, EveryStopIsNamedAndTabFollowsTheCardsTopToBottom)
{
    const std::unique_ptr<RodadModel> model = emptyModel();
    const ShownTestsPage shown(*model, makeTestView, 900, 900);
    const QList<QWidget*> stops = tabStops(shown.page, shown.page);
    // More than one stop per card on average, and it keeps front() from reading an empty list.
    ASSERT_GT(stops.size(), 11);
    EXPECT_EQ(accessibleName(stops.front()), QStringLiteral("Test funzionali"));
    expectNamedAndInReadingOrder(shown.page, stops);
}

} // namespace
