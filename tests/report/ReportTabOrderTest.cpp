/*
 * Checks the keyboard order of the report page through three states of one model: the first
 * proposal, an override, and a second analysis that proposes another grade. The model is built
 * from two lambdas, so the test decides what each analysis finds. After each change the page is
 * searched again for its picker, and its Tab stops are compared with the expected order. The shop
 * settings are cleared before and after.
 */
#include "ReportTestSupport.h"

#include "app/components/SegmentedPicker.h"
#include "engine/ModelFakes.h"
#include "report/ReportView.h"
#include "support/TabOrder.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::taborder;

namespace {

// The grade picker is made after the fields below it, and made again for a new proposal:
// Tab still reaches it first, where it is seen, and every stop has a name.
TEST(ReportPageTabOrder, TheGradePickerComesFirstAndEveryStopIsNamed)
{
    resetShopSettings();
    int analyses = 0;
    const auto model = std::make_unique<RodadModel>(
        [&analyses] {
            SystemSnapshot snapshot = makeSnapshot(true, QStringLiteral("C02PAGE0001"));
            // The counter is read before it grows: the first analysis sees 0 and keeps the
            // snapshot as made, the second sees 1 and gets the battery warning.
            if (analyses++ > 0)
                snapshot.battery.status = RodadStatus::warning;   // proposes B
            return snapshot;
        },
        [] { return std::optional(std::vector<AppSignature>()); });
    const auto idle = [&model] { return model->snapshot() && !model->isRunning() && !model->isScanningApps(); };
    model->analyze();
    ASSERT_TRUE(QTest::qWaitFor(idle, kEventuallyMs));
    QWidget window;
    window.resize(900, 900);
    auto* page = new ReportView(*model, &window);
    page->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    for (const char* step : {"first proposal", "override with a reason", "new proposal"}) {
        SCOPED_TRACE(step);
        if (QByteArray(step) == "override with a reason") {
            model->setGradeOverride(Grade::b);
        } else if (QByteArray(step) == "new proposal") {
            // The override has to go first, so that grade B can then come only from the new
            // proposal.
            model->setGradeOverride(std::nullopt);
            model->analyze();
            // The grade is part of the wait, because a snapshot from the first analysis could
            // already satisfy idle().
            ASSERT_TRUE(QTest::qWaitFor([&] { return idle() && model->gradeResult().grade == Grade::b; },
                                        kEventuallyMs));
        }
        QCoreApplication::processEvents();
        // Looked up in each round: a pointer kept from an earlier step could belong to a picker
        // that has since been replaced.
        auto* picker = page->findChild<SegmentedPicker*>(QStringLiteral("overridePicker"));
        ASSERT_TRUE(picker && picker->isVisible());
        const QList<QWidget*> stops = tabStops(page, page);
        ASSERT_GE(stops.size(), 3);
        EXPECT_EQ(stops[0], page);
        EXPECT_EQ(stops[1], picker) << describe(stops[1]).toStdString();
        expectNamedAndInReadingOrder(page, stops);
    }
    resetShopSettings();
}

} // namespace
