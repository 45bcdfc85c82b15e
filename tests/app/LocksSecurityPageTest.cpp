/*
 * Checks that the locks and security pages show the readings of a snapshot as they are. Each table
 * case shortens a list of the fixture snapshot or overwrites its statuses, builds a model from it,
 * opens the page and looks up the visible rows, pills, dividers and labels. The last test keeps
 * both pages open while the model analyses again and expects the new value on screen. The model is
 * declared before its page in each test, so it is destroyed after it.
 */
#include "app/components/Divider.h"
#include "app/components/StatusPill.h"
#include "app/components/StatusRow.h"
#include "engine/LockReader.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::pagetest;

namespace {

// Gives the card only when exactly one is visible. None or several give nullptr, which the
// callers' ASSERT turns into a failure.
QWidget* itemCard(const QWidget* page)
{
    const QList<QWidget*> cards = shown<QWidget>(page, QStringLiteral("itemListCard"));
    return cards.size() == 1 ? cards.front() : nullptr;
}

TEST(LocksSecurityPages, RowsDividersAndHandOver)
{
    struct Case {
        const char* name;
        SidebarSection section;
        std::size_t items;
        // Whether the hand-over steps and their card title must be on the page. This depends on
        // the section and not on the number of items: the locks page shows them even with no lock.
        bool handOver;
    };
    const Case cases[] = {
        {"four locks", SidebarSection::locks, 4, true},
        {"one lock", SidebarSection::locks, 1, true},
        {"no lock", SidebarSection::locks, 0, true},
        {"six settings", SidebarSection::security, 6, false},
        {"no setting", SidebarSection::security, 0, false},
    };
    const QStringList steps = {
        QStringLiteral("Il proprietario esce dall'Apple ID: Impostazioni di Sistema → il suo nome → Esci."),
        QStringLiteral("Se richiesto, disattiva Dov'è con la password dell'Apple ID."),
        QStringLiteral("Inizializza il Mac: Impostazioni di Sistema → Generali → Trasferisci o inizializza → "
                       "Inizializza contenuto e impostazioni."),
        QStringLiteral("Se il Mac è già stato inizializzato ma resta bloccato, il proprietario lo rimuove dal suo "
                       "account su ")
            + findMyRemovalAddress() + QLatin1Char('.'),
        QStringLiteral("Vexo Rodad non cancella nulla e non modifica il Mac: queste operazioni le fa il proprietario."),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        // A reference, so that the resize below changes the snapshot handed to the model.
        std::vector<RodadItem>& list = c.section == SidebarSection::locks ? snapshot.locks : snapshot.security;
        // The resize may only shorten the list. Growing it would add default-made items that the
        // fixture never described.
        ASSERT_GE(list.size(), c.items);
        list.resize(c.items);
        auto model = readyModel(snapshot);
        ASSERT_TRUE(model);
        ShownPage shownPage(c.section, *model);
        QWidget* card = itemCard(shownPage.page);
        ASSERT_TRUE(card);
        const QList<StatusRow*> rows = shown<StatusRow>(card);
        ASSERT_EQ(static_cast<std::size_t>(rows.size()), c.items);
        // Rows are compared by position, so their order must be that of the snapshot.
        for (std::size_t index = 0; index < c.items; ++index) {
            EXPECT_EQ(rows[int(index)]->accessibleName(), list[index].title);
            EXPECT_EQ(rows[int(index)]->pill()->text(), list[index].value);
            EXPECT_EQ(rows[int(index)]->showsDetail(), !list[index].detail.isEmpty());
        }
        // Dividers stand only between rows: 4 items give 3, and 1 gives none. The case of 0 is
        // split off because 0 - 1 would wrap around in an unsigned type.
        EXPECT_EQ(static_cast<std::size_t>(shown<Divider>(card).size()), c.items > 0 ? c.items - 1 : 0);
        // The card's column ends with the last row, never with a divider.
        if (c.items > 0) {
            // A spacer or nested layout at the end would give a null widget() and fail here as
            // well.
            QLayout* column = card->layout();
            EXPECT_EQ(column->itemAt(column->count() - 1)->widget(), rows.back());
        }
        const QStringList texts = labelTexts(shownPage.page);
        // contains() compares whole entries, so a step with one letter changed counts as missing.
        // On the security page none of the five may appear.
        for (const QString& step : steps)
            EXPECT_EQ(texts.contains(step), c.handOver) << step.toStdString();
        EXPECT_EQ(cardTitles(shownPage.page).contains(QStringLiteral("Prima della consegna")), c.handOver);
    }
}

TEST(LocksSecurityPages, ReadingsThatCouldNotBeMadeAreNotShownAsClear)
{
    using S = RodadStatus;
    using Sec = SidebarSection;
    struct Case {
        const char* name;
        SidebarSection section;
        std::vector<RodadStatus> statuses;
        bool notRead;
    };
    // The sentence is expected when no reading succeeded, and an empty list counts as that. A
    // single ok or info among unknown readings is enough to drop it.
    const Case cases[] = {
        {"every lock reading unknown", Sec::locks, {S::unknown, S::unknown, S::unknown}, true},
        {"no lock reading at all", Sec::locks, {}, true},
        {"one lock reading made", Sec::locks, {S::unknown, S::ok, S::unknown}, false},
        {"every security reading unknown", Sec::security, {S::unknown, S::unknown}, true},
        {"no security reading at all", Sec::security, {}, true},
        {"one security reading made", Sec::security, {S::unknown, S::info}, false},
    };
    // True here and on a Mac whose tools failed alike: no word of "this system".
    const QString locksSentence = QStringLiteral("Non rilevati: non è stato possibile leggere i blocchi e gli account.");
    const QString securitySentence =
        QStringLiteral("Non rilevati: non è stato possibile leggere le impostazioni di sicurezza.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        std::vector<RodadItem>& list = c.section == Sec::locks ? snapshot.locks : snapshot.security;
        // Only the length and the statuses change. The kept items still have the fixture's titles
        // and values, so nothing but the status can make the page say that they were not read.
        list.resize(c.statuses.size());
        for (size_t i = 0; i < c.statuses.size(); ++i)
            list[i].status = c.statuses[i];
        auto model = readyModel(snapshot);
        ASSERT_TRUE(model);
        ShownPage shownPage(c.section, *model);
        QWidget* card = itemCard(shownPage.page);
        ASSERT_TRUE(card);
        const QString name = c.section == Sec::locks ? QStringLiteral("locksNotReadLabel")
                                                     : QStringLiteral("securityNotReadLabel");
        const QList<QWidget*> notRead = shown<QWidget>(card, name);
        // The count is asserted before front() is used, and it also fails when the sentence shows
        // up beside a reading that was made.
        ASSERT_EQ(notRead.size(), c.notRead ? 1 : 0);
        if (c.notRead) {
            EXPECT_EQ(notRead.front()->accessibleName(), c.section == Sec::locks ? locksSentence : securitySentence);
            // A label squeezed to nothing would still be found by its name, so its size is checked
            // too.
            EXPECT_GT(notRead.front()->height(), 0);
            EXPECT_GT(notRead.front()->width(), 0);
        }
        // The rows stay, each with its own reading.
        EXPECT_EQ(static_cast<std::size_t>(shown<StatusRow>(card).size()), c.statuses.size());
    }
}

TEST(LocksSecurityPages, TitlesFollowANewAnalysis)
{
    // The reader below captures this counter by reference, so it is declared before the model and
    // outlives it. The first call sees 0 and leaves the snapshot alone; the second sees 1 and
    // changes the first lock.
    int analysis = 0;
    RodadModel model(
        [&analysis] {
            SystemSnapshot snapshot = fixtures::macBookSnapshot();
            if (analysis++ > 0)
                snapshot.locks.front().value = QStringLiteral("Disattivato");
            return snapshot;
        },
        [] { return std::vector<AppSignature>(); });
    model.analyze();
    // The first analysis is over once a snapshot exists and the scan of the apps has ended.
    WAIT_UNTIL(model.snapshot() && !model.isScanningApps());
    ShownPage locks(SidebarSection::locks, model);
    ShownPage security(SidebarSection::security, model);
    EXPECT_EQ(shown<StatusRow>(locks.page).front()->pill()->text(), QStringLiteral("Attivo"));
    EXPECT_TRUE(labelTexts(locks.page).contains(QStringLiteral("Blocchi e account")));
    EXPECT_TRUE(labelTexts(security.page).contains(
        QStringLiteral("Controllo in sola lettura delle protezioni di macOS. Non è un antivirus.")));
    model.analyze();
    // A snapshot is already there from the first analysis, so waiting for one would prove nothing;
    // the running flag is watched instead.
    WAIT_UNTIL(!model.isRunning() && !model.isScanningApps());
    settle();
    // The rows are looked up again, because pointers taken before the second analysis may belong
    // to rows since replaced.
    const QList<StatusRow*> rows = shown<StatusRow>(locks.page);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.front()->pill()->text(), QStringLiteral("Disattivato"));
}

} // namespace
