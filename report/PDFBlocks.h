#pragma once

#include "engine/Grading.h"
#include "engine/Records.h"
#include "engine/RodadStatus.h"
#include "report/PDFFile.h"
#include "report/ReportFlow.h"
#include "report/ReportLayout.h"

#include <QString>

#include <optional>
#include <vector>

namespace rodad {

// Text style of the report in its one family; colour invalid means the page's ink.
layout::TextStyle printStyle(double size, QFont::Weight weight = QFont::Normal, const QColor& colour = QColor());

// Room for the content inside a section's box, which is padded 10 points at each side.
inline constexpr double kSectionContentWidth = kContentWidth - 2 * 10;

// A titled section: the title in blue capitals with an optional grey tag on the right,
// then the rows in a rounded grey box across the whole width.
struct PDFSection {
    QString title;
    std::optional<QString> tag;
    std::vector<layout::NodePtr> content;

    layout::NodePtr node() const;
    // The section as a block that may continue on the next page between its rows, with
    // its title and tag again above the rest.
    layout::FlowBlock block() const;
};

// A title in a 160-point column, the value (at most two lines) and the status symbol at
// the right edge.
struct PDFRow {
    QString title;
    QString value;
    std::optional<RodadStatus> status;

    layout::NodePtr node() const;
};

// One row per item: its title, value and status.
std::vector<layout::NodePtr> itemRows(const std::vector<RodadItem>& items);

// The grade's letter in white on the brand gradient, or a white lock on red when the
// Mac cannot be sold; a rounded square of edge size.
struct PDFGradeBadge {
    Grade grade;
    double size;

    layout::NodePtr node() const;
};

// The status symbol sized for text of that size, sitting on the text's baseline.
layout::NodePtr statusSymbol(RodadStatus status, double fontSize);

} // namespace rodad
