#pragma once

#include "report/ReportDocument.h"
#include "report/ReportFlow.h"
#include "report/ReportLayout.h"

namespace rodad {

// Second page: security settings, start-up items and applications without a verified
// signature (lists cut to maxStartup and maxApps lines, the rest counted), the cosmetic
// assessment, the notes and the operator.
struct ReportDetailsPage {
    ReportDocument document;
    int maxStartup = 6;
    int maxApps = 5;

    // The page's blocks; a page too full for one sheet continues on the next.
    layout::FlowContent flow() const;
    layout::NodePtr content() const { return flow().node(); }
};

} // namespace rodad
