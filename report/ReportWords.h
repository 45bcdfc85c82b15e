#pragma once

#include "engine/CosmeticAssessment.h"
#include "engine/FunctionalTests.h"
#include "engine/PrepStep.h"
#include "engine/RodadStatus.h"

#include <QString>

// The words the report prints for the operator's entries and the signature verdicts.
// The pages that show the same words on screen keep their own copy until the shared
// tables arrive; these must stay identical to them.
namespace rodad::reportwords {

QString conditionLabel(Condition condition);    // "Da verificare", "Ottimo", …
QString testResultLabel(TestResult result);     // "Da provare", "Funziona", "Difetto", "Non applicabile"
RodadStatus testResultStatus(TestResult result);
QString prepStepTitle(PrepStep step);           // "Backup dei dati del proprietario", …
QString signatureLabel(SignatureKind kind);     // "Apple", …, "Firma non valida"

} // namespace rodad::reportwords
