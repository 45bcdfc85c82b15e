#pragma once

#include "engine/ReportPhoto.h"
#include "report/ReportFlow.h"
#include "report/ReportLayout.h"

#include <limits>
#include <vector>

namespace rodad {

// A page of up to six photos, two per row, each in a 251 × 190 box with its number.
struct ReportPhotosPage {
    std::vector<ReportPhoto> photos;
    int firstNumber = 1;

    // The page's blocks. Below a tall header the boxes shrink, keeping their proportions,
    // so that three rows always fit a room of that height.
    layout::FlowContent flow(double roomHeight = std::numeric_limits<double>::infinity()) const;
    layout::NodePtr content() const { return flow().node(); }
};

} // namespace rodad
