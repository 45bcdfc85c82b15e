/*
 * Copies the model's current state into a report document that later changes to the model do not
 * reach, or returns nothing when there is no snapshot to report on.
 */
#include "report/ReportDocument.h"

#include "engine/RodadModel.h"

namespace rodad {

std::optional<ReportDocument> makeReportDocument(const RodadModel& model)
{
    if (!model.snapshot())
        return std::nullopt;
    ReportDocument document;
    document.snapshot = *model.snapshot();
    document.apps = model.apps();
    // While a scan runs the copied list may be incomplete; this flag keeps it from being printed
    // as a full count.
    document.appsReady = !model.isScanningApps() && !model.apps().empty();
    document.cosmetic = model.cosmetic();
    document.tests = model.tests();
    document.prep = model.prepRows();
    document.photos = model.photos();
    // Trimming turns notes of blanks alone into empty text, which the details page leaves out.
    document.notes = model.notes().trimmed();
    document.reference = model.reference().trimmed();
    document.grade = model.finalGrade();
    document.suggested = model.gradeResult();
    // An override equal to the proposal still counts: the operator chose it.
    document.overridden = model.gradeOverride().has_value() && document.suggested.grade != Grade::blocked;
    document.overrideReason = model.overrideReason().trimmed();
    document.reportID = model.reportID();
    document.date = document.snapshot.collectedAt;
    document.shop = ShopProfile::load();
    return document;
}

} // namespace rodad
