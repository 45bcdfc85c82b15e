/*
 * Shows the overview page on a fake model and compares its visible widgets with the expected
 * texts, statuses, order and navigation. Small helpers build entries from plain counts and reduce
 * the page's tiles to simple values. The table-driven tests share one path: change the snapshot,
 * build the model from it, set the operator's entries if the case has them, show the page, read
 * it. Changes made to the model under an open page are read after settle(). The last two tests
 * need no model and work on single widgets, for painting and tooltips.
 */
#include "app/components/GradeBadge.h"
#include "app/components/StatusStyle.h"
#include "app/pages/DeviceCard.h"
#include "app/pages/GradeCard.h"
#include "app/pages/LinkButton.h"
#include "app/pages/OverviewPage.h"
#include "app/pages/PrepRowView.h"
#include "app/pages/SummaryTile.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QToolTip>

#include <functional>

using namespace rodad;
using namespace rodad::pagetest;

namespace {

struct Tile {
    SidebarSection section;
    QString value;
    RodadStatus status;
};

// Keeps the order in which shown() returns the tiles; the section order test compares exactly that
// order.
std::vector<Tile> tiles(const QWidget* page)
{
    std::vector<Tile> result;
    for (SummaryTile* tile : shown<SummaryTile>(page))
        result.push_back({tile->section(), tile->value(), tile->status()});
    return result;
}

// Gives nullopt when the page has no such tile, as with the battery tile on a Mac mini, so callers
// can tell a missing tile from one with a wrong text.
std::optional<Tile> tile(const QWidget* page, SidebarSection section)
{
    for (const Tile& found : tiles(page)) {
        if (found.section == section)
            return found;
    }
    return std::nullopt;
}

// The first entries are left to check and the rest get the other condition. With pending = 1 and
// worn, entry 0 is not checked and entries 1 to 7 are worn. A count of 8 or more leaves all of
// them to check.
CosmeticAssessment cosmeticWith(int pending, Condition others = Condition::good)
{
    CosmeticAssessment cosmetic;
    for (std::size_t index = 0; index < cosmetic.entries.size(); ++index)
        cosmetic.entries[index].condition = static_cast<int>(index) < pending ? Condition::notChecked : others;
    return cosmetic;
}

// Failed tests come first, then the untested ones, which get no result at all, then the passed
// ones. For testsWith(1, 3) index 0 fails, indexes 1 to 3 stay without a result and everything
// from 4 on passes.
FunctionalTests testsWith(int failed, int untested)
{
    FunctionalTests tests;
    int index = 0;
    for (TestID id : kAllTests) {
        if (index < failed)
            tests.setResult(id, TestResult::failed);
        else if (index >= failed + untested)
            tests.setResult(id, TestResult::passed);
        ++index;
    }
    return tests;
}

// The items differ only in their status, so a tile's text and colour can depend on nothing else.
std::vector<RodadItem> items(const std::vector<RodadStatus>& statuses)
{
    std::vector<RodadItem> result;
    for (RodadStatus status : statuses)
        result.push_back(fixtures::item(QStringLiteral("Voce"), QStringLiteral("Valore"), status, QStringLiteral("lock")));
    return result;
}

TEST(OverviewPage, TileTextsAndStatuses)
{
    using SnapshotTweak = std::function<void(SystemSnapshot&)>;
    using ModelTweak = std::function<void(RodadModel&)>;
    struct Case {
        const char* name;
        // The two tweaks run at different moments: this one before the model is built, since the
        // model is made from the snapshot, and the other on the finished model.
        SnapshotTweak snapshot;
        ModelTweak entries;
        SidebarSection section;
        QString value;
        RodadStatus status;
    };
    // Cases that change nothing still carry a callable, because calling an empty std::function
    // throws.
    const auto same = [](SystemSnapshot&) {};
    const auto none = [](RodadModel&) {};
    // Copied into the tweak: an initializer list would not outlive this line.
    const auto locks = [](std::vector<RodadStatus> statuses) {
        return [statuses](SystemSnapshot& s) { s.locks = items(statuses); };
    };
    const auto security = [](std::vector<RodadStatus> statuses) {
        return [statuses](SystemSnapshot& s) { s.security = items(statuses); };
    };
    const auto cosmetic = [](int pending, Condition others) {
        return [pending, others](RodadModel& m) { m.setCosmetic(cosmeticWith(pending, others)); };
    };
    const auto tests = [](int failed, int untested) {
        return [failed, untested](RodadModel& m) { m.setTests(testsWith(failed, untested)); };
    };
    // The third-party items come first and the rest are marked as Apple's: startup(1, 2) makes
    // item0 third-party and item1 and item2 Apple's. The fixture's own items are cleared so that
    // the count is exact.
    const auto startup = [](int thirdParty, int apple) {
        return [thirdParty, apple](SystemSnapshot& s) {
            s.startupItems.clear();
            for (int i = 0; i < thirdParty + apple; ++i)
                s.startupItems.push_back(fixtures::startupItem(QStringLiteral("item%1").arg(i), QString(), i >= thirdParty));
        };
    };
    using S = RodadStatus;
    using Sec = SidebarSection;
    // Text and status follow separate rules. Locks count only problems, so a problem and a warning
    // read as one lock, while security counts warnings and problems together, giving two. One
    // unread item among good ones keeps the reassuring text but turns the status to unknown. For
    // the tests a failure hides what is still to run: with 1 failed and 3 untested only the
    // failure is named. The startup status is a problem even with 0 third-party items, so it rests
    // on more than that count.
    const Case cases[] = {
        {"battery", same, none, Sec::battery, QStringLiteral("76% \u00B7 1043 cicli"), S::problem},
        {"storage", same, none, Sec::storage, QStringLiteral("500,28 GB \u00B7 S.M.A.R.T. verificato"), S::ok},
        {"locks all ok", locks({S::ok, S::ok, S::ok}), none, Sec::locks, QStringLiteral("Nessun blocco"), S::ok},
        {"account to sign out", locks({S::ok, S::warning, S::info}), none, Sec::locks,
         QStringLiteral("Nessun blocco, account da scollegare"), S::warning},
        {"one lock", locks({S::problem, S::warning}), none, Sec::locks, QStringLiteral("1 blocco attivo"), S::problem},
        {"two locks", locks({S::problem, S::ok, S::problem}), none, Sec::locks, QStringLiteral("2 blocchi attivi"),
         S::problem},
        // Nothing read is never shown as clear.
        {"no lock items", locks({}), none, Sec::locks, QStringLiteral("Non rilevati"), S::unknown},
        {"no lock reading", locks({S::unknown, S::unknown}), none, Sec::locks, QStringLiteral("Non rilevati"),
         S::unknown},
        {"one lock reading", locks({S::unknown, S::ok}), none, Sec::locks, QStringLiteral("Nessun blocco"), S::unknown},
        {"no security items", security({}), none, Sec::security, QStringLiteral("Non rilevati"), S::unknown},
        {"no security reading", security({S::unknown, S::unknown}), none, Sec::security,
         QStringLiteral("Non rilevati"), S::unknown},
        {"info and unknown", security({S::info, S::unknown, S::ok}), none, Sec::security,
         QStringLiteral("Nessun avviso"), S::unknown},
        {"one warning", security({S::warning, S::ok}), none, Sec::security, QStringLiteral("1 avviso"), S::warning},
        {"warning and problem", security({S::warning, S::problem}), none, Sec::security, QStringLiteral("2 avvisi"),
         S::problem},
        {"no third-party item", startup(0, 4), none, Sec::startup, QStringLiteral("0 elementi di terze parti"), S::problem},
        {"one third-party item", startup(1, 2), none, Sec::startup, QStringLiteral("1 elementi di terze parti"),
         S::problem},
        {"all to check", same, cosmetic(8, Condition::good), Sec::cosmetic, QStringLiteral("8 voci da verificare"),
         S::unknown},
        {"one to check", same, cosmetic(1, Condition::good), Sec::cosmetic, QStringLiteral("1 voce da verificare"),
         S::unknown},
        {"all checked", same, cosmetic(0, Condition::worn), Sec::cosmetic, QStringLiteral("Valutazione completata"),
         S::warning},
        {"failures win", same, tests(1, 3), Sec::tests, QStringLiteral("1 test con difetto"), S::problem},
        {"two failures", same, tests(2, 0), Sec::tests, QStringLiteral("2 test con difetto"), S::problem},
        {"all run", same, tests(0, 0), Sec::tests, QStringLiteral("Tutti i test eseguiti"), S::ok},
        {"one to run", same, tests(0, 1), Sec::tests, QStringLiteral("1 test da eseguire"), S::unknown},
        {"eleven to run", same, none, Sec::tests, QStringLiteral("11 test da eseguire"), S::unknown},
    };
    // The expected sizes use a decimal comma, as in 500,28 GB, so the locale object lives until
    // the last case is done.
    const ItalianLocale italian;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new snapshot, so a tweak cannot leak into the next one.
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        c.snapshot(snapshot);
        auto model = readyModel(snapshot, fixtures::scannedApps());
        ASSERT_TRUE(model);
        c.entries(*model);
        ShownPage shownPage(SidebarSection::overview, *model);
        const std::optional<Tile> found = tile(shownPage.page, c.section);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->value, c.value);
        EXPECT_EQ(found->status, c.status);
    }
}

// The text depends on whether the startup items were read, the status on both readings. With the
// items read but no signatures the tile can say 0 and still be unknown; it is ok only when both
// were read and nothing was found.
TEST(OverviewPage, StartupTileUnknownWhenNothingCouldBeChecked)
{
    struct Case {
        const char* name;
        bool startupRead;
        bool appsChecked;
        QString value;
        RodadStatus status;
    };
    const Case cases[] = {
        {"nothing checkable", false, false, QStringLiteral("Non rilevati"), RodadStatus::unknown},
        {"no signatures", true, false, QStringLiteral("0 elementi di terze parti"), RodadStatus::unknown},
        {"no launch-job folders", false, true, QStringLiteral("Non rilevati"), RodadStatus::unknown},
        {"both read, nothing found", true, true, QStringLiteral("0 elementi di terze parti"), RodadStatus::ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        snapshot.startupItems.clear();
        snapshot.startupItemsRead = c.startupRead;
        // An empty list means the apps were checked and none was reported; nullopt means they
        // could not be checked. Mixing the two up would turn unknown into ok.
        auto model = readyModel(snapshot, c.appsChecked ? std::optional(std::vector<AppSignature>())
                                                        : std::nullopt);
        ASSERT_TRUE(model);
        ShownPage shownPage(SidebarSection::overview, *model);
        const std::optional<Tile> found = tile(shownPage.page, SidebarSection::startup);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->value, c.value);
        EXPECT_EQ(found->status, c.status);
    }
}

// Without a battery the tile is left out, not shown empty, and the other six keep their order.
TEST(OverviewPage, TilesInSectionOrderAndSixWithoutBattery)
{
    using Sec = SidebarSection;
    for (bool battery : {true, false}) {
        auto model = readyModel(battery ? fixtures::macBookSnapshot() : fixtures::macMiniSnapshot());
        ASSERT_TRUE(model);
        ShownPage shownPage(SidebarSection::overview, *model);
        std::vector<Sec> sections;
        for (const Tile& found : tiles(shownPage.page))
            sections.push_back(found.section);
        std::vector<Sec> expected = {Sec::storage, Sec::locks, Sec::security, Sec::startup, Sec::cosmetic, Sec::tests};
        if (battery)
            expected.insert(expected.begin(), Sec::battery);
        EXPECT_EQ(sections, expected) << battery;
    }
}

TEST(OverviewPage, DeviceCardAndTitle)
{
    SystemSnapshot snapshot = fixtures::macBookSnapshot();
    // A missing capacity must leave the row in place with a dash, as the Disco line below expects.
    snapshot.storage.capacity.reset();
    auto model = readyModel(snapshot);
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::overview, *model);
    const QStringList texts = labelTexts(shownPage.page);
    EXPECT_TRUE(texts.contains(QStringLiteral("MacBook Pro (14 pollici, 2021)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Dati letti il 14 marzo 2025 alle ore 10:42")));
    // The table gives the values and also the order of the rows: its labels are collected in the
    // loop and compared with the card's whole list afterwards.
    const std::pair<const char*, QString> lines[] = {
        {"Numero di serie", QStringLiteral("C02FK3ZXQ6L4")}, {"Chip", QStringLiteral("Apple M1 Pro")},
        {"Core", QStringLiteral("8 (6 performance e 2 efficienza)")}, {"Memoria", QStringLiteral("16 GB")},
        {"Disco", QStringLiteral("\u2014")}, {"Identificativo modello", QStringLiteral("MacBookPro18,3")},
        {"Numero di modello", QStringLiteral("MKGR3T/A")}, {"macOS", QStringLiteral("macOS Sonoma 14.4.1 (23E224)")},
        {"Acceso da", QStringLiteral("3 g 5 h")}};
    const QList<DeviceCard*> cards = shown<DeviceCard>(shownPage.page);
    ASSERT_EQ(cards.size(), 1);
    QStringList labels;
    for (const auto& [label, value] : lines) {
        labels << QString::fromUtf8(label);
        EXPECT_EQ(cards.front()->value(QString::fromUtf8(label)), value) << label;
        QLabel* shownValue = cards.front()->valueLabel(QString::fromUtf8(label));
        ASSERT_TRUE(shownValue) << label;
        EXPECT_TRUE(shownValue->isVisibleTo(shownPage.page)) << label;
        // StrongFocus accepts both Tab and a click, so every value can be reached without a mouse.
        EXPECT_EQ(shownValue->focusPolicy(), Qt::StrongFocus) << label;
    }
    EXPECT_EQ(cards.front()->labels(), labels);

    // A value can be selected with the mouse and copied; another one from the keyboard.
    QLabel* serial = cards.front()->valueLabel(QStringLiteral("Numero di serie"));
    // The drag runs from one pixel inside the left edge to one pixel inside the right edge at mid
    // height. The move between press and release is what extends the selection; a press and
    // release alone would select nothing.
    const int y = serial->height() / 2;
    QTest::mouseMove(serial, QPoint(1, y));
    QTest::mousePress(serial, Qt::LeftButton, {}, QPoint(1, y));
    QTest::mouseMove(serial, QPoint(serial->width() - 1, y));
    QTest::mouseRelease(serial, Qt::LeftButton, {}, QPoint(serial->width() - 1, y));
    EXPECT_EQ(serial->selectedText(), QStringLiteral("C02FK3ZXQ6L4"));
    QLabel* chip = cards.front()->valueLabel(QStringLiteral("Chip"));
    chip->setFocus(Qt::TabFocusReason);
    // Only the interaction flag is checked here; no selection is made with keys.
    EXPECT_TRUE(chip->textInteractionFlags() & Qt::TextSelectableByKeyboard);
}

// Covers how the operator's choice, a block and unfinished checks combine on the grade card.
TEST(OverviewPage, GradeCardOverrideLineAndLinks)
{
    struct Case {
        const char* name;
        bool locked;
        // No value means that the operator made no choice, which differs from choosing the
        // suggested grade.
        std::optional<Grade> override;
        int pendingChecks;
        int untestedTests;
        Grade badge;
        QString overrideLine;   // empty: no line
        QStringList links;
    };
    const QString tests3 = QStringLiteral("Esegui i test funzionali: mancano 3 test");
    const QString checks1 = QStringLiteral("Completa lo stato estetico: mancano 1 voci");
    // An override is reported even when it equals the suggestion, but a block beats it: the badge
    // stays blocked and the line disappears. Unfinished checks leave the suggestion at A and only
    // add links, the one for the tests before the cosmetic one.
    const Case cases[] = {
        {"override below the suggestion", false, Grade::b, 0, 0, Grade::b,
         QStringLiteral("Giudizio modificato dall'operatore (suggerito: A)."), {}},
        {"override equal to the suggestion", false, Grade::a, 0, 0, Grade::a,
         QStringLiteral("Giudizio modificato dall'operatore (suggerito: A)."), {}},
        {"override while blocked", true, Grade::a, 0, 0, Grade::blocked, QString(), {}},
        {"no override", false, std::nullopt, 0, 0, Grade::a, QString(), {}},
        {"both links", false, std::nullopt, 1, 3, Grade::a, QString(), {tests3, checks1}},
        {"cosmetic link only", false, std::nullopt, 1, 0, Grade::a, QString(), {checks1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting point is a machine whose suggestion is A: security items all ok and the
        // checked cosmetic entries excellent. One lock set to problem is enough to block it.
        SystemSnapshot snapshot = fixtures::macMiniSnapshot();
        if (c.locked)
            snapshot.locks.front().status = RodadStatus::problem;
        for (RodadItem& item : snapshot.security)
            item.status = RodadStatus::ok;
        auto model = readyModel(snapshot);
        ASSERT_TRUE(model);
        model->setCosmetic(cosmeticWith(c.pendingChecks, Condition::excellent));
        FunctionalTests tests = testsWith(0, c.untestedTests);
        model->setTests(tests);
        model->setGradeOverride(c.override);
        ShownPage shownPage(SidebarSection::overview, *model);

        const QList<GradeBadge*> badges = shown<GradeBadge>(shownPage.page);
        ASSERT_EQ(badges.size(), 1);
        EXPECT_EQ(badges.front()->grade(), c.badge);
        EXPECT_EQ(badges.front()->accessibleName(), gradeTitle(c.badge));
        const QList<GradeCard*> cards = shown<GradeCard>(shownPage.page);
        ASSERT_EQ(cards.size(), 1);
        EXPECT_EQ(cards.front()->title(), gradeTitle(c.badge));
        EXPECT_EQ(cards.front()->overrideLine(), c.overrideLine);
        // The reasons are compared with the model's own result, so the card has to repeat them in
        // the same order and wording, with one visible widget for each.
        const GradeResult proposal = model->gradeResult();
        EXPECT_EQ(cards.front()->reasons(), QStringList(proposal.reasons.begin(), proposal.reasons.end()));
        EXPECT_EQ(shown<QWidget>(shownPage.page, QStringLiteral("gradeReason")).size(), proposal.reasons.size());
        QStringList links;
        for (LinkButton* link : shown<LinkButton>(shownPage.page))
            links << link->text();
        EXPECT_EQ(links, c.links);
    }
}

TEST(OverviewPage, TilesAndLinksSelectTheirSection)
{
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::overview, *model);
    const QList<SummaryTile*> found = shown<SummaryTile>(shownPage.page);
    // The count also keeps the loop from passing without having clicked anything.
    ASSERT_EQ(found.size(), 7);
    for (SummaryTile* tile : found) {
        // Going back to the overview before each click means that a matching section can come only
        // from that click.
        model->setSection(SidebarSection::overview);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        EXPECT_EQ(model->section(), tile->section()) << rawValue(tile->section()).toStdString();
    }
    // Nothing has been tested or checked on this new model, so both links are present.
    const std::pair<const char*, SidebarSection> links[] = {{"testsLink", SidebarSection::tests},
                                                            {"cosmeticLink", SidebarSection::cosmetic}};
    for (const auto& [name, section] : links) {
        model->setSection(SidebarSection::overview);
        const QList<LinkButton*> link = shown<LinkButton>(shownPage.page, QString::fromLatin1(name));
        ASSERT_EQ(link.size(), 1) << name;
        QTest::mouseClick(link.front(), Qt::LeftButton, {}, link.front()->rect().center());
        EXPECT_EQ(model->section(), section) << name;
    }
}

// One page stays open through all the changes. Widgets are looked up again after each of them, so
// the test holds whether the page updates its widgets or replaces them.
TEST(OverviewPage, FollowsTheModel)
{
    auto model = readyModel(fixtures::macMiniSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::overview, *model);
    ASSERT_EQ(tile(shownPage.page, SidebarSection::cosmetic)->value, QStringLiteral("8 voci da verificare"));

    model->markRemainingExcellent();
    settle();
    EXPECT_EQ(tile(shownPage.page, SidebarSection::cosmetic)->value, QStringLiteral("Valutazione completata"));
    // With nothing left to check, the link goes away along with the pending count.
    EXPECT_TRUE(shown<LinkButton>(shownPage.page, QStringLiteral("cosmeticLink")).isEmpty());

    model->setGradeOverride(Grade::c);
    settle();
    EXPECT_EQ(shown<GradeBadge>(shownPage.page).front()->grade(), Grade::c);

    // A new analysis brings a new title; the tiles count again.
    model->startNewRodad();
    // The analysis and the app scan have separate flags, so both must be over and a snapshot
    // present before the tiles are read.
    WAIT_UNTIL(model->snapshot() && !model->isRunning() && !model->isScanningApps());
    settle();
    // The count is back at 8, so the earlier entries did not carry over, and six tiles mean that
    // the machine still has no battery.
    EXPECT_EQ(tile(shownPage.page, SidebarSection::cosmetic)->value, QStringLiteral("8 voci da verificare"));
    EXPECT_EQ(tiles(shownPage.page).size(), 6u);
}

// The slot appears only when a maker is set. Each page lives in its own block, so the second one
// is built after the maker is in place.
TEST(OverviewPage, HistoryCardSlot)
{
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    {
        ShownPage shownPage(SidebarSection::overview, *model);
        EXPECT_TRUE(shown<QWidget>(shownPage.page, QStringLiteral("historyCardSlot")).isEmpty());
    }
    QString serial, report;
    // The maker is set on the class, not on one page, and it captures local variables by
    // reference. It must therefore be removed before this test ends.
    OverviewPage::setHistoryCardMaker([&](const QString& s, const QString& r) -> QWidget* {
        serial = s;
        report = r;
        return new QLabel(QStringLiteral("Report precedenti"));
    });
    {
        ShownPage shownPage(SidebarSection::overview, *model);
        EXPECT_EQ(shown<QWidget>(shownPage.page, QStringLiteral("historyCardSlot")).size(), 1);
        EXPECT_TRUE(labelTexts(shownPage.page).contains(QStringLiteral("Report precedenti")));
    }
    // An empty maker restores the initial state, so pages shown by later tests have no slot and no
    // call reaches the dead locals.
    OverviewPage::setHistoryCardMaker({});
    EXPECT_EQ(serial, QStringLiteral("C02FK3ZXQ6L4"));
    EXPECT_EQ(report, model->reportID());
}

} // namespace

namespace {

// A tile paints its value over two lines at most, cut with an ellipsis, and answers the
// height it draws; the status symbol explains itself.
TEST(OverviewPage, LongTileValueWrapsOnTwoLinesThenIsCut)
{
    // Long enough to overflow two lines even at the widest size tried, 420 pixels.
    const QString value = QStringLiteral("500,28 GB \u00B7 S.M.A.R.T. verificato \u00B7 FileVault attivo \u00B7 "
                                         "spazio libero 120 GB su un disco interno Apple SSD AP0512Q con 3 volumi e 2 partizioni di ripristino");
    SummaryTile tile(SidebarSection::storage, value, RodadStatus::ok);
    SummaryTile shortTile(SidebarSection::storage, QStringLiteral("500 GB"), RodadStatus::ok);
    for (int width : {240, 300, 420}) {
        SCOPED_TRACE(width);
        // The lines are read after the resize because the wrapping depends on the width, and the
        // height is the one the tile asks for at that width.
        tile.resize(width, tile.heightForWidth(width));
        const QStringList lines = tile.shownValueLines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(value.startsWith(lines.front()));
        EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
        // Two lines of value make the tile taller than one.
        EXPECT_GT(tile.heightForWidth(width), shortTile.heightForWidth(width));
        // Everything drawn stays inside the panel's padding.
        QImage image(tile.size(), QImage::Format_ARGB32_Premultiplied);
        // The image starts transparent and the render flags leave out the window background, so
        // opacity at the symbol's centre can come only from what the tile paints.
        image.fill(Qt::transparent);
        tile.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QRect status = tile.statusRect();
        // With a padding of 14 a tile 240 pixels wide leaves columns 14 to 225 for the symbol.
        EXPECT_TRUE(QRect(QPoint(0, 0), tile.size()).adjusted(14, 14, -14, -14).contains(status));
        EXPECT_GT(qAlpha(image.pixel(status.center())), 0);
    }
    EXPECT_EQ(shortTile.value(), QStringLiteral("500 GB"));
    EXPECT_EQ(tile.value(), value);
    // The cut affects only the painting: the accessible name still carries the full value,
    // followed by the status in words.
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Archiviazione, ") + value + QStringLiteral(", ")
                                         + statusHelpText(RodadStatus::ok));
}

} // namespace

namespace {

// The painted status symbol of a tile and the read-from-Mac mark of a preparation row
// still explain themselves when the pointer rests on them, and only there.
TEST(OverviewPage, PaintedSymbolsKeepTheirToolTips)
{
    // The window is the parent of both widgets and deletes them when it goes out of scope.
    QWidget window;
    window.resize(600, 200);
    auto* tile = new SummaryTile(SidebarSection::locks, QStringLiteral("1 blocco attivo"), RodadStatus::problem, &window);
    tile->setGeometry(0, 0, 300, tile->heightForWidth(300));
    auto* row = new PrepRowView({PrepStep::appleID, QStringLiteral("Da fare"), RodadStatus::warning}, false, &window);
    row->setGeometry(0, 100, 600, row->heightForWidth(600));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The tooltip event is sent directly, without moving the pointer or waiting for the hover
    // delay. It carries the position twice: the local one to find the symbol, the global one to
    // place the tip.
    const auto hover = [](QWidget* widget, QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
    };
    // Elsewhere the tip goes (it fades out over a moment).
    const auto tipGoes = [] { return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000); };
    hover(tile, tile->statusRect().center());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), statusHelpText(RodadStatus::problem));
    // Four pixels from the top is inside the tile's padding, where the symbol is never drawn.
    hover(tile, QPoint(tile->width() / 2, 4));
    EXPECT_TRUE(tipGoes());

    // Without the mark its rectangle would mean nothing, so the test stops here if it is not
    // shown.
    ASSERT_TRUE(row->showsReadFromMacMark());
    hover(row, row->markRect().center());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Verificato da Vexo Rodad"));
    // Two pixels above the bottom edge, halfway across the row, lies outside the mark.
    hover(row, QPoint(row->width() / 2, row->height() - 2));
    EXPECT_TRUE(tipGoes());
}

} // namespace
