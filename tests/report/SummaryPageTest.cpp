/*
 * Draws the report's summary page into a recorder and checks the text lines, colours and shapes
 * that come out. Each test starts from a bare or a rich document, changes the fields it is about
 * and draws again. The suggested grade is stored in the document, so tests that edit cosmetic or
 * functional entries call grade() afterwards to bring its reasons and pending counts up to date
 * before drawing. Text is mostly compared after joining the lines, which makes the order of
 * sections and rows part of the check.
 */
#include "ReportFixture.h"

#include "report/ReportPalette.h"
#include "report/ReportSummaryPage.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

QStringList summaryLines(const ReportDocument& document)
{
    return drawnContent(ReportSummaryPage{document}.content())->lines();
}

// The lines of the reasons section: after its title, up to the next section's title.
QStringList reasonLines(const ReportDocument& document)
{
    const QStringList lines = summaryLines(document);
    // indexOf matches a whole line with its exact case, so neither the battery row nor a bullet
    // starting with "Batteria" is taken for the next section's title.
    const qsizetype start = lines.indexOf(QStringLiteral("MOTIVAZIONE DEL GIUDIZIO"));
    const qsizetype end = lines.indexOf(QStringLiteral("BATTERIA"));
    return start < 0 || end < 0 ? QStringList() : lines.mid(start + 1, end - start - 1);
}

// The starting point for the pending cases: each entry is good and each test passed, then the
// grade is worked out anew. That leaves no defect to list and nothing pending, so a line that
// shows up later comes from what the case itself changed.
ReportDocument everythingChecked()
{
    ReportDocument document = bareDocument();
    for (CosmeticEntry& entry : document.cosmetic.entries)
        entry.condition = Condition::good;
    for (TestEntry& entry : document.tests.entries)
        entry.result = TestResult::passed;
    document.suggested = grade(document.snapshot, document.cosmetic, document.tests);
    return document;
}

TEST(SummaryPage, ReasonsThenOverrideThenPendingCounts)
{
    ReportDocument document = richDocument(0);
    // Settles the cosmetic checks, as the count of 0 below confirms. Otherwise a line on the
    // incomplete cosmetic state would join the one on the tests.
    document.cosmetic.entries[4].condition = Condition::excellent;
    document.suggested = grade(document.snapshot, document.cosmetic, document.tests);
    // The expected text is built on these two counts, so the test stops here if the fixture no
    // longer gives them.
    ASSERT_EQ(document.suggested.pendingChecks, 0);
    ASSERT_EQ(document.suggested.pendingTests, 3);
    // Long reasons wrap over several drawn lines; joining them with spaces makes the comparison
    // independent of where the breaks fall.
    const QString joined = reasonLines(document).join(QLatin1Char(' '));
    EXPECT_EQ(joined,
              QStringLiteral("\u2022 Batteria: capacit\u00E0 81%, 412 su 1000 previsti cicli "
                             "\u2022 Coperchio e scocca: segni evidenti \u2022 Porte: danneggiato "
                             "\u2022 Test altoparlanti: difetto (gracchia il canale destro) "
                             "Giudizio modificato dall'operatore (suggerito dall'app: C). Motivo: Il difetto "
                             "dell'altoparlante \u00E8 stato riparato prima della vendita. "
                             "Test funzionali non eseguiti: 3."));
}

TEST(SummaryPage, PendingLinesAreOrangeAndOnlyWhenSomethingIsPending)
{
    // Pending work is not a defect: the line saying that no defect was found stays first in all
    // three cases, and the pending line is added after it.
    struct Case {
        int untestedTests;
        int uncheckedEntries;
        QStringList expected;
    } cases[] = {
        {0, 0, {QStringLiteral("\u2022 Nessun difetto rilevato o segnalato")}},
        {3, 0, {QStringLiteral("\u2022 Nessun difetto rilevato o segnalato"), QStringLiteral("Test funzionali non eseguiti: 3.")}},
        {0, 2, {QStringLiteral("\u2022 Nessun difetto rilevato o segnalato"),
                QStringLiteral("Stato estetico non completo: 2 voci non verificate.")}},
    };
    for (const Case& c : cases) {
        ReportDocument document = everythingChecked();
        // Resets entries from the front of the list, so a case's count must not exceed the number
        // of entries.
        for (int i = 0; i < c.untestedTests; ++i)
            document.tests.entries[size_t(i)].result = TestResult::notTested;
        for (int i = 0; i < c.uncheckedEntries; ++i)
            document.cosmetic.entries[size_t(i)].condition = Condition::notChecked;
        // The stored suggestion still describes the fully checked document, so it is worked out
        // again after the entries were set back.
        document.suggested = grade(document.snapshot, document.cosmetic, document.tests);
        EXPECT_EQ(reasonLines(document), c.expected);

        const auto recorder = drawnContent(ReportSummaryPage{document}.content());
        for (const PaintRecorder::Text& text : recorder->texts) {
            const bool pending =
                text.text.contains(QLatin1String("non eseguiti")) || text.text.contains(QLatin1String("non completo"));
            // Comparing both sides as booleans checks two things at once: the pending lines are
            // orange, and no other text on the page is.
            EXPECT_EQ(text.colour == printOrange(), pending) << text.text.toStdString();
        }
    }
}

TEST(SummaryPage, NoOverrideLineWhenNotOverridden)
{
    ReportDocument document = richDocument(0);
    // The reason text stays in the document, so the flag alone has to keep the line away.
    document.overridden = false;
    EXPECT_FALSE(reasonLines(document).join(' ').contains(QLatin1String("Giudizio modificato")));
}

TEST(SummaryPage, IdentityBlock)
{
    ReportDocument document = richDocument(0);
    QStringList lines = summaryLines(document);
    EXPECT_TRUE(lines.contains(QStringLiteral("Numero di serie C02XK1ZJMD6T")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Riferimento: Permuta 2025/0412")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GIUDIZIO")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Grado B \u00B7 Buone condizioni")));
    EXPECT_TRUE(lines.contains(QStringLiteral("B")));  // the badge's letter is text

    // An empty reference removes the line together with its label, not just the value behind it.
    document.reference.clear();
    lines = summaryLines(document);
    EXPECT_FALSE(lines.join(' ').contains(QLatin1String("Riferimento")));
}

TEST(SummaryPage, LocksThatCouldNotBeReadPrintNonRilevati)
{
    using S = RodadStatus;
    // The extra "Non rilevati" row appears when no reading was made, whether the items are all
    // unknown or there are none. A single known status is enough to drop it, and the unknown item
    // then speaks for itself in its own row.
    struct Case {
        const char* name;
        std::vector<RodadStatus> statuses;
        QString expected;  // the section's lines after its title and tag
    };
    const Case cases[] = {
        {"every reading unknown", {S::unknown, S::unknown},
         QStringLiteral("Blocchi e account | Non rilevati | Voce 1 | Non rilevato | Voce 2 | Non rilevato")},
        {"no reading at all", {}, QStringLiteral("Blocchi e account | Non rilevati")},
        {"one reading made", {S::ok, S::unknown}, QStringLiteral("Voce 1 | Disattivato | Voce 2 | Non rilevato")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportDocument document = bareDocument();
        // Removes the fixture's own locks, so that the section holds the rows of this case and no
        // others.
        document.snapshot.locks.clear();
        for (size_t i = 0; i < c.statuses.size(); ++i) {
            RodadItem item;
            item.title = QStringLiteral("Voce %1").arg(i + 1);
            item.value = c.statuses[i] == S::ok ? QStringLiteral("Disattivato") : QStringLiteral("Non rilevato");
            item.status = c.statuses[i];
            document.snapshot.locks.push_back(item);
        }
        const QString joined = summaryLines(document).join(QStringLiteral(" | "));
        // endsWith fixes the locks as the last section of the page. Title and tag are part of the
        // match, so an unexpected row ahead of the expected ones fails too.
        EXPECT_TRUE(joined.endsWith(QStringLiteral("BLOCCHI E ACCOUNT | Rilevato automaticamente | ") + c.expected))
            << joined.toStdString();
    }
}

TEST(SummaryPage, BlockedGradeShowsARedLockBadge)
{
    ReportDocument document = bareDocument();
    // Sets the final grade and leaves the suggestion alone, so the badge has to follow this field.
    document.grade = Grade::blocked;
    const auto recorder = drawnContent(ReportSummaryPage{document}.content());
    const QStringList lines = recorder->lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Non vendibile finch\u00E9 il blocco \u00E8 attivo")));
    // Looks for a line made of the single letter, which is how a badge's grade is drawn; the same
    // letter inside a word doesn't count.
    for (const QString& letter : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        EXPECT_FALSE(lines.contains(letter));
    // The badge is told from other red shapes by its width of 54, with a small tolerance for
    // floating-point layout.
    const bool redBadge = std::any_of(recorder->shapes.begin(), recorder->shapes.end(), [](const auto& shape) {
        return shape.colour == printRed() && std::abs(shape.bounds.width() - 54) < 0.01;
    });
    // The height range, with both ends excluded, sets the lock apart from other white shapes on
    // the page.
    const bool whiteLock = std::any_of(recorder->shapes.begin(), recorder->shapes.end(), [](const auto& shape) {
        return shape.colour == QColor(Qt::white) && shape.bounds.height() > 15 && shape.bounds.height() < 22.68;
    });
    EXPECT_TRUE(redBadge);
    EXPECT_TRUE(whiteLock);
}

TEST(SummaryPage, MissingReadingsPrintDashes)
{
    ReportDocument document = bareDocument();
    // A battery that is present but has no readings must print dashes. Without this flag the
    // section would take the "Non presente" form checked further down.
    document.snapshot.battery.present = true;
    const QString joined = summaryLines(document).join(QStringLiteral(" | "));
    EXPECT_TRUE(joined.contains(QStringLiteral("Capacit\u00E0 a piena carica / progetto | \u2014 / \u2014 mAh")));
    EXPECT_TRUE(joined.contains(QStringLiteral("Disco | \u2014 \u00B7 Disco interno")));
    EXPECT_TRUE(joined.contains(QStringLiteral("Spazio libero | \u2014 su \u2014")));

    // On the same document, an absent battery shrinks the section to a single row. The next
    // section's title is part of the expected text, which shows that no capacity row is left in
    // between.
    document.snapshot.battery.present = false;
    const auto recorder = drawnContent(ReportSummaryPage{document}.content());
    const QString desktop = recorder->lines().join(QStringLiteral(" | "));
    EXPECT_TRUE(desktop.contains(QStringLiteral("BATTERIA | Rilevato automaticamente | Batteria | Non presente (Mac fisso) | ARCHIVIAZIONE")));
    EXPECT_TRUE(std::any_of(recorder->shapes.begin(), recorder->shapes.end(),
                            [](const auto& shape) { return shape.colour == printStatusColor(RodadStatus::info); }));
}

} // namespace
