/*
 * Tests the startup page through the widgets it shows. Tests build a model from fixture data, open
 * the page on it in a ShownPage and read two cards by object name: one for the items that start by
 * themselves, one for the app signatures. The helpers turn a card into plain values, such as its
 * tag or its row names, so the checks can compare texts. Where a test ticks the checkbox or lets
 * the scan finish, it calls settle() before reading the widgets again.
 */
#include "app/brand/SystemColors.h"
#include "app/components/CardTitle.h"
#include "app/components/ProgressSpinner.h"
#include "app/components/StatusStyle.h"
#include "app/pages/LinkButton.h"
#include "app/pages/SelectableText.h"
#include "app/pages/SignatureRow.h"
#include "app/pages/StartupPage.h"
#include "app/pages/StartupRow.h"
#include "app/pages/PageLabels.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"

#include <QCheckBox>

#include <algorithm>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::pagetest;

namespace {

const QString kNoThirdParty = QStringLiteral("Nessun elemento di terze parti.");
const QString kAllSigned = QStringLiteral("Tutte le app sono firmate da Apple o da sviluppatori identificati.");
const QString kScanning = QStringLiteral("Controllo le app in Applicazioni…");

// Finds a card by object name among the shown widgets. Two cards with the same name give nullptr
// just as none does, so the callers' ASSERT_TRUE also catches a card that was built twice.
QWidget* card(const QWidget* page, const char* name)
{
    const QList<QWidget*> found = shown<QWidget>(page, QString::fromLatin1(name));
    return found.size() == 1 ? found.front() : nullptr;
}

// Returns the tag of the one title in the card; nullopt means that the title has no tag. With no
// title or several the answer is "?", which differs from nullopt and from the texts expected here,
// so a broken card cannot pass for an untagged one.
std::optional<QString> tag(const QWidget* cardWidget)
{
    const QList<CardTitle*> titles = shown<CardTitle>(cardWidget);
    return titles.size() == 1 ? titles.front()->tag() : std::optional<QString>(QStringLiteral("?"));
}

QStringList rowNames(const QWidget* page, const char* rowName)
{
    QStringList names;
    for (QWidget* row : shown<QWidget>(page, QString::fromLatin1(rowName)))
        names << row->accessibleName();
    return names;
}

// Odd positions go to Apple while its count lasts, even ones to the others, and whatever is left
// over fills the tail. For items(2, 5), positions 0 and 2 are third-party and 1, 3, 4, 5, 6 are
// Apple's: at 4, i / 2 is 2, which has reached thirdParty, so that even position goes to Apple
// too.
std::vector<StartupItem> items(int thirdParty, int apple)
{
    std::vector<StartupItem> result;
    for (int i = 0; i < thirdParty + apple; ++i) {
        // Apple's and other makers' items interleaved, as launchd lists them.
        const bool isApple = i % 2 == 1 ? i / 2 < apple : i / 2 >= thirdParty;
        result.push_back(fixtures::startupItem(QStringLiteral("item%1").arg(i), QStringLiteral("/usr/bin/x"), isApple));
    }
    return result;
}

TEST(StartupPage, StartupRowsAndTheAppleCheckbox)
{
    struct Case {
        const char* name;
        int thirdParty;
        int apple;
    };
    const Case cases[] = {{"seven, five of them Apple's", 2, 5}, {"only Apple's", 0, 3}, {"none", 0, 0},
                          {"only others", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        snapshot.startupItems = items(c.thirdParty, c.apple);
        auto model = readyModel(snapshot);
        ASSERT_TRUE(model);
        ShownPage shownPage(SidebarSection::startup, *model);
        QWidget* startup = card(shownPage.page, "startupCard");
        ASSERT_TRUE(startup);
        // The checkbox is expected even with no items at all. It and the card are looked up once
        // and used in both passes below, so they have to outlive the toggling.
        const QList<QCheckBox*> boxes = shown<QCheckBox>(startup, QStringLiteral("showAppleItems"));
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_FALSE(boxes.front()->isChecked());
        EXPECT_EQ(boxes.front()->text(), QStringLiteral("Mostra anche gli elementi di Apple"));

        for (bool withApple : {false, true}) {
            SCOPED_TRACE(withApple);
            boxes.front()->setChecked(withApple);
            settle();
            const int expected = c.thirdParty + (withApple ? c.apple : 0);
            QStringList names;
            for (const StartupItem& item : snapshot.startupItems) {
                if (withApple || !item.isApple)
                    names << item.label;
            }
            EXPECT_EQ(rowNames(startup, "startupRow"), names);
            // A hairline between two rows, none after the last.
            QList<bool> dividers;
            for (StartupRow* row : shown<StartupRow>(startup))
                dividers << row->hasDividerBelow();
            QList<bool> between(expected, true);
            // With no rows there is no last element to clear, and back() on an empty list is not
            // allowed. Three rows give true, true, false.
            if (!between.isEmpty())
                between.back() = false;
            EXPECT_EQ(dividers, between);
            EXPECT_EQ(labelTexts(startup).contains(kNoThirdParty), expected == 0);
            // The tag counts Apple's items whether they are shown or not: 2 and 5 read as 7 in
            // both passes.
            EXPECT_EQ(tag(startup), QString::number(c.thirdParty + c.apple) + QStringLiteral(" in totale"));
        }
    }
}

// Compares each row with the startup item behind it. The checkbox is left off, so only the three
// items not made by Apple have a row, in the order of the table below.
TEST(StartupPage, StartupRowParts)
{
    SystemSnapshot snapshot = fixtures::macBookSnapshot();
    auto model = readyModel(snapshot);
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::startup, *model);
    const QString note =
        QStringLiteral("Il programma non esiste più: probabilmente è un residuo di un'app disinstallata.");
    struct Expected {
        const char* label;
        bool disabled;
        bool missing;
    };
    const Expected rows[] = {{"com.google.keystone.agent", false, false},
                             {"com.adobe.ccxprocess.helper", false, true},
                             {"org.example.backup-agent", true, false}};
    const QList<StartupRow*> found = shown<StartupRow>(shownPage.page);
    ASSERT_EQ(found.size(), 3);
    for (int index = 0; index < 3; ++index) {
        const Expected& e = rows[index];
        SCOPED_TRACE(e.label);
        const StartupRow* row = found[index];
        const auto item = std::find_if(snapshot.startupItems.begin(), snapshot.startupItems.end(),
                                       [&](const StartupItem& i) { return i.label == QString::fromLatin1(e.label); });
        ASSERT_NE(item, snapshot.startupItems.end());
        EXPECT_EQ(row->accessibleName(), item->label);
        EXPECT_EQ(row->label()->text().text(), item->label);
        EXPECT_EQ(row->showsDisabled(), e.disabled);
        EXPECT_EQ(row->accessibleDescription().contains(QStringLiteral("disattivato")), e.disabled);
        EXPECT_EQ(row->scope(), item->scope);
        // No program, no line; a long one keeps both ends.
        EXPECT_EQ(row->shownProgram().isEmpty(), item->program.isEmpty());
        // Eight characters are compared at each end, so a text shortened in the middle passes and
        // one cut at the start or the end does not.
        EXPECT_TRUE(row->shownProgram().startsWith(item->program.left(8)));
        EXPECT_TRUE(row->shownProgram().endsWith(item->program.right(8)));
        // The note may be wrapped over several lines; joining them with a space restores the
        // sentence. A row without the note has no lines, which join to an empty text.
        EXPECT_EQ(row->missingNoteLines().join(QLatin1Char(' ')), e.missing ? note : QString());
        EXPECT_EQ(row->symbol(),
                  e.missing ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("gearshape"));
        EXPECT_EQ(row->symbolColour(),
                  e.missing ? systemColor(SystemColor::orange) : secondaryTextColor(row->palette()));
    }
}

// Gives the page finished scans. Rows are shown only for apps whose signature needs attention,
// while the tag counts every checked app, so forty good ones give a tag and no rows.
TEST(StartupPage, SignatureCardStates)
{
    struct Case {
        const char* name;
        std::vector<AppSignature> apps;
        std::optional<QString> tag;
        QStringList flagged;
        std::vector<std::pair<RodadStatus, QString>> pills;
    };
    std::vector<AppSignature> fine;
    // Every third app from 0 is Apple's, 14 of the 40, and the other 26 have an identified
    // developer: neither kind may be flagged.
    for (int i = 0; i < 40; ++i)
        fine.push_back(fixtures::app(QStringLiteral("App %1").arg(i), i % 3 ? SignatureKind::identified : SignatureKind::apple));
    // Given as A to E, they come out as B, C, A, E: invalid first, then unsigned, then ad hoc,
    // with D left out. A and E are of the same kind and keep their order.
    const std::vector<AppSignature> mixed = {
        fixtures::app(QStringLiteral("A"), SignatureKind::adhoc), fixtures::app(QStringLiteral("B"), SignatureKind::invalid),
        fixtures::app(QStringLiteral("C"), SignatureKind::unsigned_), fixtures::app(QStringLiteral("D"), SignatureKind::apple),
        fixtures::app(QStringLiteral("E"), SignatureKind::adhoc)};
    const Case cases[] = {
        {"forty fine", fine, QStringLiteral("40 app controllate"), {}, {}},
        {"nothing found", {}, QStringLiteral("0 app controllate"), {}, {}},
        {"worst first", mixed, QStringLiteral("5 app controllate"),
         {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("E")},
         {{RodadStatus::problem, QStringLiteral("Firma non valida")},
          {RodadStatus::warning, QStringLiteral("Senza firma")},
          {RodadStatus::warning, QStringLiteral("Firma locale")},
          {RodadStatus::warning, QStringLiteral("Firma locale")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = readyModel(fixtures::macBookSnapshot(), c.apps);
        ASSERT_TRUE(model);
        ShownPage shownPage(SidebarSection::startup, *model);
        QWidget* signatures = card(shownPage.page, "signatureCard");
        ASSERT_TRUE(signatures);
        EXPECT_EQ(tag(signatures), c.tag);
        EXPECT_EQ(rowNames(signatures, "appRow"), c.flagged);
        // The reassuring sentence depends on there being no flagged row, so it also appears for a
        // finished scan that found no apps.
        EXPECT_EQ(labelTexts(signatures).contains(kAllSigned), c.flagged.isEmpty());
        EXPECT_FALSE(labelTexts(signatures).contains(kScanning));
        std::vector<std::pair<RodadStatus, QString>> pills;
        for (SignatureRow* row : shown<SignatureRow>(signatures)) {
            pills.emplace_back(row->pillStatus(), row->pillText());
            const auto app = std::find_if(c.apps.begin(), c.apps.end(),
                                          [&](const AppSignature& a) { return a.name == row->name(); });
            ASSERT_NE(app, c.apps.end());
            EXPECT_EQ(row->explanationLines().join(QLatin1Char(' ')), signatureKindExplanation(app->kind));
        }
        EXPECT_EQ(pills, c.pills);
    }
}

// Reads the signature card while the scan is held back, then after it has finished. The scan waits
// for release(), which makes the state in between last as long as the checks need.
TEST(StartupPage, ScanInProgressThenItsResult)
{
    // Declared before the model that uses its function, so it is destroyed after the model.
    BlockingJob<std::vector<AppSignature>> scan([](int) { return fixtures::scannedApps(); });
    RodadModel model([] { return fixtures::macBookSnapshot(); }, scan.function());
    model.analyze();
    // The page must open with the snapshot present and the scan running; without this wait it
    // might be built before either.
    WAIT_UNTIL(model.snapshot() && scan.started() == 1);
    ShownPage shownPage(SidebarSection::startup, model);
    QWidget* signatures = card(shownPage.page, "signatureCard");
    ASSERT_TRUE(signatures);
    EXPECT_EQ(tag(signatures), std::nullopt);
    EXPECT_TRUE(labelTexts(signatures).contains(kScanning));
    EXPECT_EQ(shown<ProgressSpinner>(signatures).size(), 1);

    scan.release();
    WAIT_UNTIL(!model.isScanningApps());
    settle();
    // Looked up again, so that the checks do not depend on the page keeping the same card when the
    // result arrives.
    signatures = card(shownPage.page, "signatureCard");
    ASSERT_TRUE(signatures);
    EXPECT_EQ(tag(signatures), QStringLiteral("6 app controllate"));
    EXPECT_FALSE(labelTexts(signatures).contains(kScanning));
    EXPECT_EQ(rowNames(signatures, "appRow").size(), 3);
}

// A source that could not be read and an empty one must look different. Either card can be unknown
// by itself, so the cases cover both together and each alone.
TEST(StartupPage, WhatCannotBeCheckedHereShowsAsUnknown)
{
    const QString appsNotChecked = QStringLiteral("Su questo sistema non è possibile verificare la firma delle app.");
    const QString startupNotRead =
        QStringLiteral("Su questo sistema non è possibile leggere i programmi che partono da soli.");
    struct Case {
        const char* name;
        bool startupRead;
        bool appsChecked;
    };
    const Case cases[] = {{"nothing checkable", false, false},
                          {"no signatures", true, false},
                          {"no launch-job folders", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        snapshot.startupItemsRead = c.startupRead;
        // Read and empty is a clear reading; not read is not.
        snapshot.startupItems.clear();
        auto model = readyModel(snapshot, c.appsChecked ? std::optional(std::vector<AppSignature>())
                                                        : std::nullopt);
        ASSERT_TRUE(model);
        ShownPage shownPage(SidebarSection::startup, *model);

        QWidget* signatures = card(shownPage.page, "signatureCard");
        ASSERT_TRUE(signatures);
        // Never "0 app controllate" in green for a scan that judged nothing.
        EXPECT_EQ(tag(signatures), c.appsChecked ? std::optional(QStringLiteral("0 app controllate")) : std::nullopt);
        EXPECT_EQ(labelTexts(signatures).contains(kAllSigned), c.appsChecked);
        EXPECT_EQ(labelTexts(signatures).contains(appsNotChecked), !c.appsChecked);

        QWidget* startup = card(shownPage.page, "startupCard");
        ASSERT_TRUE(startup);
        EXPECT_EQ(labelTexts(startup).contains(startupNotRead), !c.startupRead);
        EXPECT_EQ(labelTexts(startup).contains(kNoThirdParty), c.startupRead);
        EXPECT_EQ(tag(startup).has_value(), c.startupRead);
        EXPECT_EQ(shown<QCheckBox>(startup).size(), c.startupRead ? 1 : 0);

        // The unknown states carry the grey question mark of the unknown status.
        QStringList symbols;
        // The search covers the whole page, so a question mark outside the two cards would also be
        // counted. Two are expected when nothing is checkable and one in the other cases.
        for (SymbolText* line : shown<SymbolText>(shownPage.page)) {
            if (line->symbol() == QStringLiteral("questionmark.circle.fill")) {
                EXPECT_EQ(line->symbolColour(), statusColor(RodadStatus::unknown));
                symbols << line->symbol();
            }
        }
        EXPECT_EQ(symbols.size(), int(!c.appsChecked) + int(!c.startupRead));
    }
}

TEST(StartupPage, RevealsTheFileInTheFileViewer)
{
    RecordedWorkspace recorded;
    auto model = readyModel(fixtures::macBookSnapshot(), fixtures::scannedApps());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::startup, *model);
    // value() gives a null pointer when the row is missing, which the assertion below catches;
    // plain indexing would be out of range. Row 1 is the item whose program no longer exists, so
    // the link must reveal its .plist file and not the program.
    QWidget* startupRow = shown<QWidget>(shownPage.page, QStringLiteral("startupRow")).value(1);
    QWidget* appRow = shown<QWidget>(shownPage.page, QStringLiteral("appRow")).value(0);
    ASSERT_TRUE(startupRow && appRow);
    LinkButton* revealFile = withText<LinkButton>(startupRow, QStringLiteral("Mostra il file nel Finder"));
    LinkButton* revealApp = withText<LinkButton>(appRow, QStringLiteral("Mostra nel Finder"));
    ASSERT_TRUE(revealFile && revealApp);
    QTest::mouseClick(revealFile, Qt::LeftButton, {}, revealFile->rect().center());
    QTest::mouseClick(revealApp, Qt::LeftButton, {}, revealApp->rect().center());
    EXPECT_EQ(recorded.workspace->revealed,
              (std::vector<QString>{QStringLiteral("/Library/LaunchDaemons/com.adobe.ccxprocess.helper.plist"),
                                    QStringLiteral("/Applications/Photo Editor Pro.app")}));
}

// The choice to show Apple's items belongs to the open page, not to the model. Both pages use the
// same model, so a choice stored there would turn up in the second one.
TEST(StartupPage, AppleItemsHiddenAgainOnANewPage)
{
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    {
        ShownPage shownPage(SidebarSection::startup, *model);
        shown<QCheckBox>(shownPage.page).front()->setChecked(true);
        settle();
        EXPECT_EQ(shown<QWidget>(shownPage.page, QStringLiteral("startupRow")).size(), 6);
    }
    ShownPage again(SidebarSection::startup, *model);
    EXPECT_FALSE(shown<QCheckBox>(again.page).front()->isChecked());
    EXPECT_EQ(shown<QWidget>(again.page, QStringLiteral("startupRow")).size(), 3);
}

} // namespace
