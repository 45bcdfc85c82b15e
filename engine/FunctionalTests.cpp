/*
 * Holds the fixed catalogue of guided tests and the operator's results for them. The catalogue is
 * one table indexed by TestID, from which raw names, titles, symbols and texts are read.
 * FunctionalTests starts with an untested entry for each test; setResult then changes entries, and
 * failed and pendingCount scan the list afresh at each call, so no counter has to be kept in step.
 * Raw names are separate from the Italian labels, so a label can be reworded without touching
 * them.
 */
#include "engine/FunctionalTests.h"

#include "engine/RawValue.h"

#include <algorithm>

namespace rodad {

namespace {

// One row of the catalogue. Only raw is an identifier; the other texts, apart from the symbol
// name, are for display.
struct TestTexts {
    const char* raw;
    QString title;
    QString symbol;
    QString summary;
    QString instructions;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const TestTexts& texts(TestID test)
{
    // Wi‑Fi and USB‑C carry a non-breaking hyphen (U+2011), F1–F12 an en dash.
    static const std::array<TestTexts, kAllTests.size()> table{{
        {"keyboard", QStringLiteral("Tastiera"), QStringLiteral("keyboard"),
         QStringLiteral("Ogni tasto si colora quando lo premi."),
         QStringLiteral("Premi tutti i tasti uno alla volta: si colorano quando funzionano. Per F1\u2013F12 tieni "
                        "premuto fn. Durante il test i tasti non hanno effetto sul Mac. Su una tastiera americana "
                        "(ANSI) un tasto in meno è normale.")},
        {"trackpad", QStringLiteral("Trackpad"), QStringLiteral("hand.point.up.left"),
         QStringLiteral("Copertura dell'area, clic, clic secondario, scorrimento, zoom e Force Touch."),
         QStringLiteral("Passa il dito su tutta l'area finché è colorata. Poi prova clic, clic secondario (due "
                        "dita), scorrimento con due dita, zoom con due dita e clic forte (Force Touch).")},
        {"display", QStringLiteral("Schermo"), QStringLiteral("display"),
         QStringLiteral("Colori pieni a tutto schermo per pixel difettosi, macchie e aloni."),
         QStringLiteral("Lo schermo mostrerà bianco, nero, rosso, verde, blu e grigio a tutto schermo. Cerca pixel "
                        "spenti o sempre accesi, macchie, aloni e zone più chiare. Clic o \u2192 per il colore "
                        "successivo, \u2190 per tornare indietro, Esc per uscire.")},
        {"speakers", QStringLiteral("Altoparlanti"), QStringLiteral("speaker.wave.2"),
         QStringLiteral("Suono a sinistra, a destra e su entrambi."),
         QStringLiteral("Alza il volume del Mac e fai partire il suono a sinistra, a destra e su entrambi. Deve "
                        "essere pulito, senza fruscii, gracchii o vibrazioni.")},
        {"microphone", QStringLiteral("Microfono"), QStringLiteral("mic"),
         QStringLiteral("Registrazione di 4 secondi e riascolto."),
         QStringLiteral("Premi Registra e parla per 4 secondi: subito dopo la registrazione viene riprodotta. "
                        "Resta solo in un file temporaneo, cancellato alla chiusura del test.")},
        {"camera", QStringLiteral("Fotocamera"), QStringLiteral("camera"),
         QStringLiteral("Anteprima dal vivo della fotocamera."),
         QStringLiteral("Controlla che l'immagine sia nitida, senza macchie o righe, e che la spia verde accanto "
                        "alla fotocamera si accenda. Nessuna immagine viene salvata.")},
        {"touchID", QStringLiteral("Touch ID"), QStringLiteral("touchid"),
         QStringLiteral("Riconoscimento di un'impronta registrata."),
         QStringLiteral("Premi Prova Touch ID e appoggia un dito registrato. Su un Mac inizializzato registra prima "
                        "un'impronta di prova in Impostazioni di Sistema \u2192 Touch ID e password, e cancellala "
                        "dopo il test.")},
        {"wifi", QStringLiteral("Wi\u2011Fi"), QStringLiteral("wifi"),
         QStringLiteral("Scheda Wi\u2011Fi presente e accesa."),
         QStringLiteral("Il Wi\u2011Fi deve risultare presente e acceso. Se puoi, collegati a una rete e apri una "
                        "pagina web.")},
        {"bluetooth", QStringLiteral("Bluetooth"), QStringLiteral("antenna.radiowaves.left.and.right"),
         QStringLiteral("Bluetooth presente e acceso."),
         QStringLiteral("Il Bluetooth deve risultare presente e acceso. Se puoi, collega un dispositivo (cuffie, "
                        "mouse o tastiera).")},
        {"ports", QStringLiteral("Porte"), QStringLiteral("cable.connector"),
         QStringLiteral("Dispositivi riconosciuti su ogni porta."),
         QStringLiteral("Collega una chiavetta o un cavo a ogni porta, una alla volta, e premi Aggiorna: il "
                        "dispositivo deve comparire nell'elenco. Prova anche la ricarica da ogni porta USB\u2011C.")},
        {"charging", QStringLiteral("Ricarica"), QStringLiteral("powerplug"),
         QStringLiteral("Alimentatore riconosciuto e ricarica in corso."),
         QStringLiteral("Collega l'alimentatore: entro pochi secondi lo stato deve diventare Collegato e, sotto il "
                        "100%, In carica.")},
    }};
    // The enum value is the row number, so the rows must stand in the order of TestID: wifi is 7
    // and reads the eighth row. A row in the wrong place would give a test another one's texts. A
    // missing last row would still compile, leaving a null raw and empty texts.
    return table[static_cast<std::size_t>(test)];
}

} // namespace

// The raw names in the table are plain ASCII, so Latin-1 decoding gives them back exactly.
QString rawValue(TestID test)
{
    return QString::fromLatin1(texts(test).raw);
}

std::optional<TestID> testIDFromRaw(const QString& raw)
{
    // The candidates come from kAllTests, which also sets the table's size and the starting
    // entries. A new test therefore needs a place in the enum, in that array and in the table, all
    // at the same position.
    return caseFromRaw(kAllTests, raw);
}

QString testTitle(TestID test)
{
    return texts(test).title;
}

QString testSymbol(TestID test)
{
    return texts(test).symbol;
}

QString testSummary(TestID test)
{
    return texts(test).summary;
}

QString testInstructions(TestID test)
{
    return texts(test).instructions;
}

QString rawValue(TestResult result)
{
    // The switch has no default, so a compiler can warn when a new result is not handled. The
    // return after it serves only a value outside the enum.
    switch (result) {
    case TestResult::notTested: return QStringLiteral("notTested");
    case TestResult::passed: return QStringLiteral("passed");
    case TestResult::failed: return QStringLiteral("failed");
    case TestResult::notApplicable: return QStringLiteral("notApplicable");
    }
    return {};
}

std::optional<TestResult> testResultFromRaw(const QString& raw)
{
    // The text must be one of the raw names above, not a label such as "Funziona".
    return caseFromRaw(kAllTestResults, raw);
}

QString testResultLabel(TestResult result)
{
    switch (result) {
    case TestResult::notTested: return QStringLiteral("Da provare");
    case TestResult::passed: return QStringLiteral("Funziona");
    case TestResult::failed: return QStringLiteral("Difetto");
    case TestResult::notApplicable: return QStringLiteral("Non applicabile");
    }
    return {};
}

RodadStatus testResultStatus(TestResult result)
{
    // Not applicable maps to info, not to ok, so a test that was skipped on purpose is not shown
    // as passed. Not tested stays unknown, the same status that a value outside the enum gets.
    switch (result) {
    case TestResult::notTested: return RodadStatus::unknown;
    case TestResult::passed: return RodadStatus::ok;
    case TestResult::failed: return RodadStatus::problem;
    case TestResult::notApplicable: return RodadStatus::info;
    }
    return RodadStatus::unknown;
}

FunctionalTests::FunctionalTests()
{
    entries.reserve(kAllTests.size());
    // The entries follow kAllTests, and that order carries through to failed and to the reasons of
    // the grade.
    for (TestID test : kAllTests)
        entries.push_back(TestEntry{test, TestResult::notTested, QString()});
}

std::vector<TestEntry> FunctionalTests::failed() const
{
    // The result holds copies, so changing them leaves the stored entries as they are. It is empty
    // when nothing failed.
    std::vector<TestEntry> result;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(result),
                 [](const TestEntry& entry) { return entry.result == TestResult::failed; });
    return result;
}

int FunctionalTests::pendingCount() const
{
    // A new list counts 11. Marking the keyboard as failed and Touch ID as not applicable brings
    // it to 9, since every result other than notTested counts as done.
    return int(std::count_if(entries.begin(), entries.end(),
                             [](const TestEntry& entry) { return entry.result == TestResult::notTested; }));
}

TestEntry FunctionalTests::entry(TestID test) const
{
    // Searched by id and not by position, because entries is public and may be shorter or in
    // another order than the catalogue.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [test](const TestEntry& candidate) { return candidate.id == test; });
    // The fallback is a temporary value with an empty note. It is not added to the list, so
    // pendingCount does not count it.
    if (found == entries.end())
        return TestEntry{test, TestResult::notTested, QString()};
    return *found;
}

void FunctionalTests::setResult(TestID test, TestResult result)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [test](const TestEntry& candidate) { return candidate.id == test; });
    // A test missing from the list is ignored and nothing is appended. If a test were listed
    // twice, only the first entry would change, the same one that entry returns.
    if (found != entries.end())
        found->result = result;
}

} // namespace rodad
