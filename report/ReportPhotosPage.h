#pragma once

#include "engine/ReportPhoto.h"
#include "report/ReportLayout.h"

#include <vector>

namespace rodad {

// A page of up to six photos, two per row, each in a 251 × 190 box with its number.
struct ReportPhotosPage {
    std::vector<ReportPhoto> photos;
    int firstNumber = 1;

    layout::NodePtr content() const;
};

} // namespace rodad
