/*
 * Turns the enumerators of the operator's entries and of the signature verdicts into fixed Italian
 * words, and a test result also into a status. The functions are independent, keep no state and
 * each consist of one switch. None of the switches has a default label, so a compiler that checks
 * enumerations can point out an enumerator added later without its words.
 */
#include "report/ReportWords.h"

namespace rodad::reportwords {

QString conditionLabel(Condition condition)
{
    switch (condition) {
    case Condition::notChecked:
        return QStringLiteral("Da verificare");
    case Condition::excellent:
        return QStringLiteral("Ottimo");
    case Condition::good:
        return QStringLiteral("Buono");
    case Condition::worn:
        return QStringLiteral("Segni evidenti");
    case Condition::damaged:
        return QStringLiteral("Danneggiato");
    case Condition::notApplicable:
        return QStringLiteral("Non applicabile");
    }
    // Reached only by a value outside the enumerators, such as a bad cast; the caller then gets a
    // null string, which prints as nothing.
    return {};
}

QString testResultLabel(TestResult result)
{
    switch (result) {
    case TestResult::notTested:
        return QStringLiteral("Da provare");
    case TestResult::passed:
        return QStringLiteral("Funziona");
    case TestResult::failed:
        return QStringLiteral("Difetto");
    case TestResult::notApplicable:
        return QStringLiteral("Non applicabile");
    }
    return {};
}

RodadStatus testResultStatus(TestResult result)
{
    // A test not yet run is unknown, while one that does not apply is info: the two stay distinct,
    // and neither counts as ok or as a problem.
    switch (result) {
    case TestResult::notTested:
        return RodadStatus::unknown;
    case TestResult::passed:
        return RodadStatus::ok;
    case TestResult::failed:
        return RodadStatus::problem;
    case TestResult::notApplicable:
        return RodadStatus::info;
    }
    // A value outside the enumerators falls back to unknown, so it can never pass for a working
    // test.
    return RodadStatus::unknown;
}

QString prepStepTitle(PrepStep step)
{
    switch (step) {
    case PrepStep::backup:
        return QStringLiteral("Backup dei dati del proprietario");
    case PrepStep::messages:
        return QStringLiteral("Uscita da iMessage e FaceTime");
    case PrepStep::appleID:
        return QStringLiteral("Uscita dall'Apple ID");
    case PrepStep::findMy:
        return QStringLiteral("Dov'\u00E8 e blocco attivazione disattivati");
    case PrepStep::profiles:
        return QStringLiteral("Nessuna gestione remota o profilo");
    case PrepStep::bluetooth:
        return QStringLiteral("Dispositivi Bluetooth personali scollegati");
    case PrepStep::erase:
        return QStringLiteral("Inizializzazione del Mac");
    }
    return {};
}

QString signatureLabel(SignatureKind kind)
{
    switch (kind) {
    case SignatureKind::apple:
        return QStringLiteral("Apple");
    case SignatureKind::identified:
        return QStringLiteral("Sviluppatore identificato");
    case SignatureKind::adhoc:
        return QStringLiteral("Firma locale");
    // The trailing underscore is needed because unsigned is a C++ keyword.
    case SignatureKind::unsigned_:
        return QStringLiteral("Senza firma");
    case SignatureKind::invalid:
        return QStringLiteral("Firma non valida");
    }
    return {};
}

} // namespace rodad::reportwords
