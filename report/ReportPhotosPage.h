#pragma once

#include "engine/ReportPhoto.h"
#include "report/ReportFlow.h"
#include "report/ReportLayout.h"

#include <vector>

namespace rodad {

// A page of up to six photos, two per row, each in a 251 × 190 box with its number.
struct ReportPhotosPage {
    std::vector<ReportPhoto> photos;
    int firstNumber = 1;

    // The page's blocks; a page too full for one sheet continues on the next.
    layout::FlowContent flow() const;
    layout::NodePtr content() const { return flow().node(); }
};

} // namespace rodad
