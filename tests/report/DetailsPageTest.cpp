/*
 * Draws the report's details page into a recorder and checks the printed lines and the colour of
 * the status symbol beside a row. One helper slices the lines of a single section out of the page,
 * another finds a row's symbol by its position, and the tests combine the two. Most tests alter a
 * sample document directly; one goes through a model instead, to show that the screen and the
 * report agree on what could not be read.
 */
#include "ReportFixture.h"

#include "engine/ModelFakes.h"
#include "report/ReportDetailsPage.h"
#include "report/ReportDocument.h"
#include "report/ReportPalette.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// The lines of one section: after its title line, up to the next upper-case title.
QStringList sectionLines(const PaintRecorder& recorder, const QString& title)
{
    const QStringList lines = recorder.lines();
    // Takes the first line equal to the title, case included, so the row "Sicurezza" is not
    // mistaken for the section "SICUREZZA". A title that is not on the page gives an empty list.
    qsizetype index = lines.indexOf(title);
    QStringList result;
    if (index < 0)
        return result;
    for (++index; index < lines.size(); ++index) {
        const QString& line = lines[index];
        // A title is recognised by its look: more than two characters, starting with a letter and
        // unchanged by toUpper(). Values such as "6" and bulleted lines therefore stay in the
        // section, but a row text written wholly in capitals would end it early, so test data has
        // to avoid that.
        if (line.size() > 2 && line == line.toUpper() && line.at(0).isLetter())
            break;
        result << line;
    }
    return result;
}

// The defaults describe a third-party item; the cases that need the platform maker's own item pass
// true as the last argument.
StartupItem startupItem(const QString& label, bool missing, bool apple = false)
{
    StartupItem item;
    item.label = label;
    item.programMissing = missing;
    item.isApple = apple;
    return item;
}

// Symbols carry no link to their row, so the match is geometric: the first shape narrower than 10
// whose vertical centre lies less than 4 from a point 3 above the title's baseline. With a
// baseline at 100 the centre must fall between 93 and 101. When nothing matches, the result is an
// invalid QColor, which differs from a real status colour, so the comparison fails.
QColor symbolColourOfRow(const PaintRecorder& recorder, const QString& rowTitle)
{
    for (const PaintRecorder::Text& text : recorder.texts) {
        if (text.text != rowTitle)
            continue;
        for (const PaintRecorder::Shape& shape : recorder.shapes) {
            if (std::abs(shape.bounds.center().y() - (text.baseline.y() - 3)) < 4 && shape.bounds.width() < 10)
                return shape.colour;
        }
    }
    return {};
}

// The page gets limits of 6 startup items and 5 apps. Of 8 items, 6 are listed and "altri 2"
// accounts for the rest; of 7 flagged apps, 5 are listed and 2 counted. Invalid signatures come
// before missing ones, so the cut drops the milder cases first: Beta and Zeta stand ahead of
// Gamma. A missing program makes its row a warning, an invalid signature makes the other a
// problem.
TEST(DetailsPage, StartupItemsAndFlaggedAppsAreListedUpToTheirLimits)
{
    const auto recorder = drawnContent(ReportDetailsPage{richDocument(0), 6, 5}.content());
    EXPECT_EQ(sectionLines(*recorder, QStringLiteral("AVVIO E APP")),
              (QStringList{QStringLiteral("Rilevato automaticamente"),
                           QStringLiteral("Elementi all'avvio di terze parti"),
                           QStringLiteral("8, alcuni con programma mancante"),
                           QStringLiteral("\u2022 com.example.helper1"),
                           QStringLiteral("\u2022 com.example.helper2"),
                           QStringLiteral("\u2022 com.example.helper3 (programma mancante)"),
                           QStringLiteral("\u2022 com.example.helper4"),
                           QStringLiteral("\u2022 com.example.helper5"),
                           QStringLiteral("\u2022 com.example.helper6"),
                           QStringLiteral("\u2026 e altri 2"),
                           QStringLiteral("App in Applicazioni"),
                           QStringLiteral("120 controllate, 7 senza firma verificata"),
                           QStringLiteral("\u2022 Beta: firma non valida"),
                           QStringLiteral("\u2022 Zeta: firma non valida"),
                           QStringLiteral("\u2022 Gamma: senza firma"),
                           QStringLiteral("\u2022 Epsilon: senza firma"),
                           QStringLiteral("\u2022 Eta: senza firma"),
                           QStringLiteral("\u2026 e altre 2")}));
    EXPECT_EQ(symbolColourOfRow(*recorder, QStringLiteral("Elementi all'avvio di terze parti")),
              printStatusColor(RodadStatus::warning));
    EXPECT_EQ(symbolColourOfRow(*recorder, QStringLiteral("App in Applicazioni")), printStatusColor(RodadStatus::problem));
}

// In the last case the two items print as "1" with only x listed, because com.apple.y is not
// third-party. Its missing program is not mentioned in the text, yet it still turns the row's
// status to warning. The case of exactly six checks the boundary at which the overflow line must
// not appear.
TEST(DetailsPage, StartupRowCases)
{
    struct Case {
        const char* what;
        std::vector<StartupItem> items;
        QStringList lines;
        RodadStatus status;
    } cases[] = {
        {"none", {}, {QStringLiteral("0")}, RodadStatus::ok},
        {"exactly six, no overflow line",
         {startupItem("a", false), startupItem("b", false), startupItem("c", false), startupItem("d", false),
          startupItem("e", false), startupItem("f", false)},
         {QStringLiteral("6"), QStringLiteral("\u2022 a"), QStringLiteral("\u2022 b"), QStringLiteral("\u2022 c"),
          QStringLiteral("\u2022 d"), QStringLiteral("\u2022 e"), QStringLiteral("\u2022 f")},
         RodadStatus::ok},
        {"only the platform maker's item lacks its program",
         {startupItem("x", false), startupItem("com.apple.y", true, true)},
         {QStringLiteral("1"), QStringLiteral("\u2022 x")},
         RodadStatus::warning},
    };
    for (const Case& c : cases) {
        ReportDocument document = bareDocument();
        document.snapshot.startupItems = c.items;
        const auto recorder = drawnContent(ReportDetailsPage{document, 6, 5}.content());
        const QStringList section = sectionLines(*recorder, QStringLiteral("AVVIO E APP"));
        // The row's lines run from just after its own title to the title of the next row, so the
        // slice fits cases of different length: one line for "0", seven for six listed items.
        const qsizetype start = section.indexOf(QStringLiteral("Elementi all'avvio di terze parti")) + 1;
        const qsizetype end = section.indexOf(QStringLiteral("App in Applicazioni"));
        EXPECT_EQ(section.mid(start, end - start), c.lines) << c.what;
        EXPECT_EQ(symbolColourOfRow(*recorder, QStringLiteral("Elementi all'avvio di terze parti")),
                  printStatusColor(c.status))
            << c.what;
    }
}

// The first case has a properly signed app in the list but appsReady false: the unfinished scan
// decides the row, not the apps found so far. An ad hoc signature counts as unverified but gives
// only a warning, unlike the invalid signatures that make the same row a problem in the test
// above.
TEST(DetailsPage, ApplicationRowCases)
{
    struct Case {
        const char* what;
        std::vector<AppSignature> apps;
        bool ready;
        QString value;
        RodadStatus status;
    } cases[] = {
        {"scan still running", {makeApp("Pages", SignatureKind::apple)}, false, "Controllo non completato", RodadStatus::unknown},
        {"all signed", {makeApp("Pages", SignatureKind::apple), makeApp("Tool", SignatureKind::identified)}, true,
         "2 controllate, tutte firmate", RodadStatus::ok},
        {"only ad hoc flagged", {makeApp("Pages", SignatureKind::apple), makeApp("Mio", SignatureKind::adhoc)}, true,
         "2 controllate, 1 senza firma verificata", RodadStatus::warning},
    };
    for (const Case& c : cases) {
        ReportDocument document = bareDocument();
        document.apps = c.apps;
        document.appsReady = c.ready;
        const auto recorder = drawnContent(ReportDetailsPage{document, 6, 5}.content());
        const QStringList section = sectionLines(*recorder, QStringLiteral("AVVIO E APP"));
        const qsizetype row = section.indexOf(QStringLiteral("App in Applicazioni"));
        // Without this stop, a missing row would give -1 and the next check would compare the
        // section's first line instead.
        ASSERT_GE(row, 0) << c.what;
        EXPECT_EQ(section.value(row + 1), c.value) << c.what;
        EXPECT_EQ(symbolColourOfRow(*recorder, QStringLiteral("App in Applicazioni")), printStatusColor(c.status))
            << c.what;
    }
}

TEST(DetailsPage, WhatThisMachineCannotCheckPrintsAsUnknownLikeTheScreen)
{
    // A machine without launch-job folders and without a code-signing service.
    SystemSnapshot snapshot = bareDocument().snapshot;
    snapshot.startupItems.clear();
    // An empty list alone means that nothing was found, which prints "0" with status ok. This flag
    // is what turns the same empty list into "Non rilevati" with status unknown.
    snapshot.startupItemsRead = false;
    // The missing value in place of a list of apps stands for a machine that cannot check
    // signatures, as opposed to one that checked and found no apps.
    const auto model = readyModel(snapshot, std::nullopt);
    ASSERT_TRUE(model);
    // Pins the screen's side of the comparison; the symbol colours checked at the end are the
    // report's side.
    ASSERT_EQ(model->status(SidebarSection::startup), RodadStatus::unknown);
    const std::optional<ReportDocument> document = makeReportDocument(*model);
    ASSERT_TRUE(document);

    const auto recorder = drawnContent(ReportDetailsPage{*document, 6, 5}.content());
    EXPECT_EQ(sectionLines(*recorder, QStringLiteral("AVVIO E APP")),
              (QStringList{QStringLiteral("Rilevato automaticamente"),
                           QStringLiteral("Elementi all'avvio di terze parti"), QStringLiteral("Non rilevati"),
                           QStringLiteral("App in Applicazioni"), QStringLiteral("Controllo non completato")}));
    for (const char* row : {"Elementi all'avvio di terze parti", "App in Applicazioni"})
        EXPECT_EQ(symbolColourOfRow(*recorder, QString::fromUtf8(row)), printStatusColor(RodadStatus::unknown)) << row;
}

TEST(DetailsPage, SecurityThatCouldNotBeReadPrintsNonRilevati)
{
    using S = RodadStatus;
    // The summary row "Sicurezza: Non rilevati" is expected when no reading succeeded, whether the
    // list is empty or holds only unknown items. A single known reading removes it, and the
    // remaining unknown item then speaks for itself.
    struct Case {
        const char* name;
        std::vector<RodadStatus> statuses;
        QStringList expected;   // the section's lines after its tag
    };
    const Case cases[] = {
        {"every reading unknown", {S::unknown, S::unknown},
         {"Sicurezza", "Non rilevati", "Voce 1", "Non rilevato", "Voce 2", "Non rilevato"}},
        {"no reading at all", {}, {"Sicurezza", "Non rilevati"}},
        {"one reading made", {S::ok, S::unknown}, {"Voce 1", "Attivo", "Voce 2", "Non rilevato"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportDocument document = bareDocument();
        document.snapshot.security.clear();
        for (size_t i = 0; i < c.statuses.size(); ++i) {
            RodadItem item;
            item.id = QUuid::createUuid();
            item.title = QStringLiteral("Voce %1").arg(i + 1);
            item.value = c.statuses[i] == S::ok ? QStringLiteral("Attivo") : QStringLiteral("Non rilevato");
            item.status = c.statuses[i];
            document.snapshot.security.push_back(item);
        }
        const auto recorder = drawnContent(ReportDetailsPage{document, 6, 5}.content());
        EXPECT_EQ(sectionLines(*recorder, QStringLiteral("SICUREZZA")),
                  QStringList{QStringLiteral("Rilevato automaticamente")} + c.expected);
    }
}

TEST(DetailsPage, CosmeticRowsAccessoriesAndPhotos)
{
    ReportDocument document = richDocument(0);
    // Only the number of photos matters here.
    document.photos.assign(13, ReportPhoto{QUuid::createUuid(), QByteArray(), QSize(4, 3), QStringLiteral("p.jpg")});
    const auto recorder = drawnContent(ReportDetailsPage{document, 6, 5}.content());
    // Joining the lines into one string checks the rows' order and their neighbours at once. Only
    // the start and the end are compared, so the cosmetic rows between them can change without
    // touching this test.
    const QString joined = sectionLines(*recorder, QStringLiteral("STATO ESTETICO E FUNZIONALE")).join(QStringLiteral(" | "));
    EXPECT_TRUE(joined.startsWith(QStringLiteral("Valutato dall'operatore | Coperchio e scocca | "
                                                 "Segni evidenti \u00B7 graffio di 2 cm vicino alla cerniera | Fondo | Buono")));
    EXPECT_TRUE(joined.endsWith(QStringLiteral("Accessori inclusi | Alimentatore: s\u00EC \u00B7 Cavo: s\u00EC \u00B7 "
                                               "Scatola originale: no | Foto allegate | 13, nelle pagine seguenti")));
    EXPECT_EQ(symbolColourOfRow(*recorder, QStringLiteral("Coperchio e scocca")), printStatusColor(RodadStatus::warning));
    EXPECT_EQ(symbolColourOfRow(*recorder, QStringLiteral("Tastiera")), printStatusColor(RodadStatus::unknown));

    // With no photos the row has to disappear altogether, not print a zero.
    document.photos.clear();
    const QStringList lines = drawnContent(ReportDetailsPage{document, 6, 5}.content())->lines();
    EXPECT_FALSE(lines.contains(QStringLiteral("Foto allegate")));
}

TEST(DetailsPage, NotesAreCutAfterEightLines)
{
    ReportDocument document = richDocument(0);
    QStringList notes;
    for (int i = 1; i <= 12; ++i)
        notes << QStringLiteral("Nota numero %1").arg(i);
    document.notes = notes.join(QLatin1Char('\n'));
    const auto recorder = drawnContent(ReportDetailsPage{document, 6, 5}.content());
    QStringList shown = sectionLines(*recorder, QStringLiteral("NOTE"));
    // Stops here if the count is off, since the fixed indexes below would otherwise read past the
    // end of the list.
    ASSERT_EQ(shown.size(), 9);  // eight lines of notes, then the operator line
    // The mark of the cut is joined to the eighth line and does not take a ninth line of its own.
    // Notes 9 to 12 are dropped.
    EXPECT_EQ(shown[7], QStringLiteral("Nota numero 8\u2026"));
    EXPECT_EQ(shown[8], QStringLiteral("Verifica eseguita da Giulia Bianchi"));
}

TEST(DetailsPage, NoNotesSectionNorOperatorLineWhenEmpty)
{
    ReportDocument document = richDocument(0);
    document.notes.clear();
    document.shop.operatorName.clear();
    const QStringList lines = drawnContent(ReportDetailsPage{document, 6, 5}.content())->lines();
    EXPECT_FALSE(lines.contains(QStringLiteral("NOTE")));
    EXPECT_FALSE(lines.join(' ').contains(QLatin1String("Verifica eseguita da")));
    // With notes and operator both empty nothing may follow the accessories row, not even an empty
    // section; the sample document used here has no photos row either.
    EXPECT_EQ(lines.last(), QStringLiteral("Alimentatore: s\u00EC \u00B7 Cavo: s\u00EC \u00B7 Scatola originale: no"));
}

} // namespace
