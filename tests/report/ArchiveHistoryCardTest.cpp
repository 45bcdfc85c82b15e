/*
 * Tests the card that tells the operator whether a Mac was checked before. Archive cards are
 * written straight to disk, a ReportArchive loads them, and a HistoryCard built on that archive is
 * inspected through its child widgets. The files must exist before the archive is constructed, and
 * settled must return before the card is checked, because the entries arrive with the event loop.
 * Later deletions and setter calls show that the card follows its inputs without being rebuilt.
 */
#include "ArchiveTestSupport.h"

#include "app/components/GradeBadge.h"
#include "app/pages/LinkButton.h"
#include "engine/Formatting.h"
#include "report/archive/HistoryCard.h"
#include "report/archive/ReportArchive.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace rodad;
using archivetest::sampleEntry;
using archivetest::utc;

namespace {

class HistoryCardTest : public ::testing::Test {
protected:
    void addCard(const QString& id, const QDateTime& date, const QString& serial, const QString& grade,
                 const QString& title)
    {
        ArchiveEntry entry = sampleEntry(id, date, serial);
        entry.grade = grade;
        entry.gradeTitle = title;
        tree.write("Archivio/" + id + "/scheda.json", encodeArchiveCard(entry));
    }
    // A missing label yields a text no test expects, so the comparison fails with a readable
    // message instead of dereferencing null.
    QString text(const HistoryCard& card, const char* name) const
    {
        const auto* label = card.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    TempTree tree;
    // Parent of the cards under test. It is never shown, so isVisible would be false in either
    // state; the tests ask isHidden, which tells whether the card itself is hidden.
    QWidget page;
};

TEST_F(HistoryCardTest, HiddenWithoutEarlierReports)
{
    const QString dash = QStringLiteral("\u2014");
    addCard("VXR-CURRENT", utc(2026, 3, 5), "C02MAC", "A", "Grado A · Ottime condizioni");
    addCard("VXR-DASH", utc(2026, 3, 1), dash, "B", "Grado B · Buone condizioni");
    ReportArchive archive(tree.path("Archivio"));
    ASSERT_TRUE(archivetest::settled(archive));
    const struct Case {
        const char* what;
        QString serial;
    } cases[] = {{"only the current report", "C02MAC"}, {"never seen", "C02OTHER"}, {"serial not read", dash}};
    // The first case finds just the report being viewed, which does not count as history. The last
    // shows that VXR-DASH is no match although its serial is the same dash, since a dash means
    // that no serial was read.
    for (const Case& c : cases) {
        HistoryCard card(archive, c.serial, "VXR-CURRENT", &page);
        EXPECT_TRUE(card.isHidden()) << c.what;
    }
}

TEST_F(HistoryCardTest, CountsEarlierReportsAndShowsTheNewest)
{
    addCard("VXR-1", utc(2026, 1, 10, 9, 30), "C02MAC", "C", "Grado C · Segni d'uso evidenti o difetti");
    addCard("VXR-2", utc(2026, 2, 20, 15, 45), "C02MAC", "B", "Grado B · Buone condizioni");
    ReportArchive archive(tree.path("Archivio"));
    ASSERT_TRUE(archivetest::settled(archive));
    // VXR-NOW is not in the archive, so nothing is excluded and both cards count.
    HistoryCard card(archive, "C02MAC", "VXR-NOW", &page);
    EXPECT_FALSE(card.isHidden());
    EXPECT_EQ(text(card, "historyCount"), "Mac già verificato 2 volte");
    // The grade title is lowered whole to continue the sentence, so the letter B becomes b as
    // well.
    EXPECT_EQ(text(card, "historyLatest"),
              "Ultima verifica: " + italianDateTime(utc(2026, 2, 20, 15, 45)) + ", grado b · buone condizioni.");
    EXPECT_EQ(card.findChild<GradeBadge*>()->grade(), Grade::b);

    QSignalSpy open(&card, &HistoryCard::openArchive);
    card.findChild<LinkButton*>("openArchive")->click();
    EXPECT_EQ(open.count(), 1);

    // Deleting one leaves "una volta"; deleting the last hides the card.
    archive.deleteEntry(archive.entries().front());
    ASSERT_TRUE(archivetest::settled(archive));
    EXPECT_EQ(text(card, "historyCount"), "Mac già verificato una volta");
    // The first entry was the newer VXR-2 with grade B; what remains is VXR-1 with grade C.
    EXPECT_EQ(card.findChild<GradeBadge*>()->grade(), Grade::c);
    archive.deleteEntry(archive.entries().front());
    ASSERT_TRUE(archivetest::settled(archive));
    EXPECT_TRUE(card.isHidden());
}

TEST_F(HistoryCardTest, AnUnknownGradeTextShowsTheBlockedBadge)
{
    addCard("VXR-1", utc(2026, 1, 10), "C02MAC", "Z", "Strano");
    ReportArchive archive(tree.path("Archivio"));
    ASSERT_TRUE(archivetest::settled(archive));
    HistoryCard card(archive, "C02MAC", "VXR-NOW", &page);
    EXPECT_EQ(card.findChild<GradeBadge*>()->grade(), Grade::blocked);
    EXPECT_EQ(text(card, "historyCount"), "Mac già verificato una volta");
}

TEST_F(HistoryCardTest, FollowsANewSnapshotOrReportNumber)
{
    addCard("VXR-1", utc(2026, 1, 10), "C02MAC", "A", "Grado A · Ottime condizioni");
    ReportArchive archive(tree.path("Archivio"));
    ASSERT_TRUE(archivetest::settled(archive));
    HistoryCard card(archive, "C02OTHER", "VXR-NOW", &page);
    EXPECT_TRUE(card.isHidden());
    card.setSerial("C02MAC");
    EXPECT_FALSE(card.isHidden());
    // The only matching report now becomes the current one, so no earlier report is left to show.
    card.setCurrentID("VXR-1");
    EXPECT_TRUE(card.isHidden());
}

} // namespace
