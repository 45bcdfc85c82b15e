#pragma once

#include "report/ReportDocument.h"
#include "report/ReportLayout.h"

namespace rodad {

// First page: the Mac and its grade, its identity, the reasons for the grade, battery,
// storage and locks.
struct ReportSummaryPage {
    ReportDocument document;

    layout::NodePtr content() const;
};

} // namespace rodad
