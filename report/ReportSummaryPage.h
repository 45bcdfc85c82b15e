#pragma once

#include "report/ReportDocument.h"
#include "report/ReportFlow.h"
#include "report/ReportLayout.h"

namespace rodad {

// First page: the Mac and its grade, its identity, the reasons for the grade, battery,
// storage and locks.
struct ReportSummaryPage {
    ReportDocument document;

    // The page's blocks; a page too full for one sheet continues on the next.
    layout::FlowContent flow() const;
    layout::NodePtr content() const { return flow().node(); }
};

} // namespace rodad
