/*
 * Checks which sidebar sections have a page and what title each shows with and without a snapshot.
 * Two more cases follow a page through an analysis: one opened empty is filled by the first
 * snapshot, and one already scrolled keeps its position. After an analysis the Page is looked up
 * again, so the tests do not depend on the same object surviving the update.
 */
#include "app/components/Page.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::pagetest;

namespace {

TEST(SectionPage, WhichSectionsHaveAPageAndWhatItShowsWithoutASnapshot)
{
    struct Case {
        SidebarSection section;
        bool built;
        // Also empty for sections that are not built, where the loop moves on before comparing
        // titles.
        QString titleWithoutSnapshot;   // empty: the page shows nothing
        QString titleWithSnapshot;
    };
    const Case cases[] = {
        {SidebarSection::overview, true, QString(), QStringLiteral("MacBook Pro (14 pollici, 2021)")},
        {SidebarSection::battery, true, QString(), QStringLiteral("Batteria")},
        {SidebarSection::storage, true, QString(), QStringLiteral("Archiviazione")},
        {SidebarSection::locks, true, QString(), QStringLiteral("Blocchi e account")},
        {SidebarSection::security, true, QString(), QStringLiteral("Sicurezza")},
        {SidebarSection::startup, true, QString(), QStringLiteral("Avvio e app")},
        {SidebarSection::cosmetic, true, QStringLiteral("Stato estetico"), QStringLiteral("Stato estetico")},
        {SidebarSection::tests, false, QString(), QString()},
        {SidebarSection::prep, true, QStringLiteral("Preparazione alla vendita"),
         QStringLiteral("Preparazione alla vendita")},
        {SidebarSection::report, false, QString(), QString()},
    };
    // Never analysed, so its collector does not run and the pages over it have no snapshot to
    // show.
    RodadModel empty([] { return fixtures::macBookSnapshot(); }, [] { return std::vector<AppSignature>(); });
    auto analysed = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(analysed);
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.section).toStdString());
        for (RodadModel* model : {&empty, analysed.get()}) {
            ShownPage shownPage(c.section, *model);
            EXPECT_EQ(shownPage.page != nullptr, c.built);
            if (!shownPage.page)
                continue;
            const QList<Page*> pages = shown<Page>(shownPage.page);
            const QString expected = model == &empty ? c.titleWithoutSnapshot : c.titleWithSnapshot;
            ASSERT_EQ(pages.size(), expected.isEmpty() ? 0 : 1);
            if (!pages.isEmpty()) {
                EXPECT_EQ(pages.front()->title(), expected);
            } else {
                // Without a Page there must be no stray label either: the section is blank, not
                // half filled.
                EXPECT_TRUE(labelTexts(shownPage.page).isEmpty());
            }
        }
    }
    // Confirms that showing the pages left this model without a snapshot, so that half of each
    // case tested what it was meant to.
    EXPECT_EQ(empty.snapshot(), std::nullopt);
}

TEST(SectionPage, AFirstSnapshotFillsAnEmptyPage)
{
    BlockingJob<SystemSnapshot> collector([](int) { return fixtures::macBookSnapshot(); });
    RodadModel model(collector.function(), [] { return std::vector<AppSignature>(); });
    // Shown before analyze(), so the page starts empty and has to react to the snapshot's arrival.
    ShownPage battery(SidebarSection::battery, model);
    EXPECT_TRUE(shown<Page>(battery.page).isEmpty());
    model.analyze();
    WAIT_UNTIL(collector.started() == 1);
    collector.release();
    WAIT_UNTIL(model.snapshot());
    // The model can have its snapshot before the page has caught up, hence the extra step before
    // looking at the widgets.
    settle();
    ASSERT_EQ(shown<Page>(battery.page).size(), 1);
    EXPECT_EQ(shown<Page>(battery.page).front()->title(), QStringLiteral("Batteria"));
}

TEST(SectionPage, ANewAnalysisKeepsThePlaceInThePage)
{
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    ShownPage locks(SidebarSection::locks, *model, 700, 400);
    QList<Page*> pages = shown<Page>(locks.page);
    ASSERT_EQ(pages.size(), 1);
    // A scroll bar limits its value to its maximum: with a maximum of 100, setting 150 would store
    // 100 and the last check would fail for the wrong reason. The window is only 400 high to leave
    // enough to scroll.
    ASSERT_GT(pages.front()->verticalScrollBar()->maximum(), 150);
    pages.front()->verticalScrollBar()->setValue(150);

    model->analyze();
    // Waits for the app scan as well as the analysis, so that the position is read after both have
    // finished.
    WAIT_UNTIL(!model->isRunning() && !model->isScanningApps());
    settle();
    pages = shown<Page>(locks.page);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.front()->verticalScrollBar()->value(), 150);
}

} // namespace
