#pragma once

#include "report/ReportDocument.h"
#include "report/ReportLayout.h"

namespace rodad {

// Third page: the functional tests and the preparation-for-sale steps, with the note
// on which steps were read from the Mac.
struct ReportTestsPage {
    ReportDocument document;

    layout::NodePtr content() const;
};

} // namespace rodad
