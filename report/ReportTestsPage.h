#pragma once

#include "report/ReportDocument.h"
#include "report/ReportFlow.h"
#include "report/ReportLayout.h"

namespace rodad {

// Third page: the functional tests and the preparation-for-sale steps, with the note
// on which steps were read from the Mac.
struct ReportTestsPage {
    ReportDocument document;

    // The page's blocks; a page too full for one sheet continues on the next.
    layout::FlowContent flow() const;
    layout::NodePtr content() const { return flow().node(); }
};

} // namespace rodad
