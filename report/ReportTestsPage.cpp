/*
 * Builds the page of functional tests and preparation steps: flow() turns each test entry and each
 * preparation row into one printed row, in the document's order, and closes with a footnote.
 * Nothing is filtered, so a test that was not run still gets its row.
 */
#include "report/ReportTestsPage.h"

#include "engine/Formatting.h"
#include "engine/FunctionalTests.h"
#include "engine/PrepStep.h"
#include "report/PDFBlocks.h"
#include "report/ReportPalette.h"

namespace rodad {

using namespace layout;

namespace {

// Only chooses the suffix of the title; the state and status printed come from the row itself in
// either case.
bool readFromTheMac(PrepStep step)
{
    return step == PrepStep::appleID || step == PrepStep::findMy || step == PrepStep::profiles;
}

} // namespace

FlowContent ReportTestsPage::flow() const
{
    std::vector<NodePtr> testRows;
    for (const TestEntry& entry : document.tests.entries) {
        // The separator belongs to the note, so a result without one ends cleanly after its label.
        const QString value = testResultLabel(entry.result)
                              + (entry.note.isEmpty() ? QString() : QStringLiteral(" \u00B7 ") + isolatedText(entry.note));
        testRows.push_back(PDFRow{testTitle(entry.id), value, testResultStatus(entry.result)}.node());
    }
    std::vector<NodePtr> prepRows;
    for (const PrepRow& row : document.prep) {
        const QString title = prepStepTitle(row.id)
                              + (readFromTheMac(row.id) ? QStringLiteral(" (rilevato dal Mac)") : QString());
        prepRows.push_back(PDFRow{title, isolatedText(row.state), row.status}.node());
    }
    // Quotes the suffix added to the titles above word for word; change both together, or the note
    // explains a mark that no row carries.
    const QString footnote = QStringLiteral(
        "Le voci \"rilevato dal Mac\" sono lette da Vexo Rodad al momento della verifica; le altre sono dichiarate "
        "dall'operatore. L'inizializzazione del Mac avviene dopo la creazione di questo report.");
    return {14,
            {PDFSection{QStringLiteral("Test funzionali"),
                        QStringLiteral("Eseguiti con l'app, esito confermato dall'operatore"), testRows}
                 .block(),
             PDFSection{QStringLiteral("Preparazione alla vendita"), std::nullopt, prepRows}.block(),
             wholeBlock(text(footnote, printStyle(7.5, QFont::Normal, reportSecondary())))}};
}

} // namespace rodad
