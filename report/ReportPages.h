#pragma once

#include "report/ReportDetailsPage.h"
#include "report/ReportDocument.h"
#include "report/ReportPhotosPage.h"
#include "report/ReportSummaryPage.h"
#include "report/ReportTestsPage.h"

#include <variant>
#include <vector>

class QPainter;

namespace rodad {

using ReportPage = std::variant<ReportSummaryPage, ReportDetailsPage, ReportTestsPage, ReportPhotosPage>;

// Photos printed on one page.
inline constexpr int kPhotosPerPage = 6;

// The pages of a report in order: summary, details, tests, then one page per started
// group of six photos.
std::vector<ReportPage> reportPages(const ReportDocument& document);

layout::NodePtr pageContent(const ReportPage& page);

// Draws one page of the plan inside the page frame, in PDF points from the top-left
// corner; number counts from 1. The PDF writer and the preview both draw through here.
void drawReportPage(QPainter& painter, const ReportDocument& document, const ReportPage& page, int number, int total);

} // namespace rodad
