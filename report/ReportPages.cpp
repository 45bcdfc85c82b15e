#include "report/ReportPages.h"

#include "report/ReportPageFrame.h"

#include <algorithm>

namespace rodad {

std::vector<ReportPage> reportPages(const ReportDocument& document)
{
    std::vector<ReportPage> pages{ReportSummaryPage{document}, ReportDetailsPage{document, 6, 5},
                                  ReportTestsPage{document}};
    const std::vector<ReportPhoto>& photos = document.photos;
    for (size_t first = 0; first < photos.size(); first += kPhotosPerPage) {
        const size_t last = std::min(photos.size(), first + kPhotosPerPage);
        pages.push_back(ReportPhotosPage{std::vector<ReportPhoto>(photos.begin() + long(first), photos.begin() + long(last)),
                                         int(first) + 1});
    }
    return pages;
}

layout::NodePtr pageContent(const ReportPage& page)
{
    return std::visit([](const auto& kind) { return kind.content(); }, page);
}

void drawReportPage(QPainter& painter, const ReportDocument& document, const ReportPage& page, int number, int total)
{
    ReportPageFrame{document, number, total, pageContent(page)}.draw(painter);
}

} // namespace rodad
