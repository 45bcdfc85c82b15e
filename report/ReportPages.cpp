/*
 * Plans a report's pages and turns them into numbered sheets. The constructor lays everything out
 * once against the room between header and footer; draw then only adds the frame, since the total
 * is known by that time.
 */
#include "report/ReportPages.h"

#include "report/ReportPageFrame.h"

#include <algorithm>
#include <type_traits>

namespace rodad {

std::vector<ReportPage> reportPages(const ReportDocument& document)
{
    std::vector<ReportPage> pages{ReportSummaryPage{document}, ReportDetailsPage{document, 6, 5},
                                  ReportTestsPage{document}};
    const std::vector<ReportPhoto>& photos = document.photos;
    // With 14 photos the groups start at 0, 6 and 12 and hold 6, 6 and 2, numbered from 1, 7 and
    // 13. Without photos no such page is added.
    for (size_t first = 0; first < photos.size(); first += kPhotosPerPage) {
        const size_t last = std::min(photos.size(), first + kPhotosPerPage);
        pages.push_back(ReportPhotosPage{std::vector<ReportPhoto>(photos.begin() + long(first), photos.begin() + long(last)),
                                         int(first) + 1});
    }
    return pages;
}

ReportSheets::ReportSheets(const ReportDocument& document)
    : m_header(ReportHeader{document}.node()), m_disclaimer(document.shop.disclaimer)
{
    // The footer's height does not depend on the numbers it shows.
    const QSizeF room = reportContentRoom(m_header, reportFooterNode(m_disclaimer, 1, 1));
    for (const ReportPage& page : reportPages(document)) {
        const layout::FlowContent content = std::visit(
            [&room](const auto& kind) {
                // Only the photo page needs the height, to shrink its boxes; the others are split
                // afterwards by flowOntoPages.
                if constexpr (std::is_same_v<std::decay_t<decltype(kind)>, ReportPhotosPage>)
                    return kind.flow(room.height());
                else
                    return kind.flow();
            },
            page);
        for (layout::NodePtr& sheet : layout::flowOntoPages(content, room.width(), room.height()))
            m_contents.push_back(std::move(sheet));
    }
}

void ReportSheets::draw(QPainter& painter, int index) const
{
    // at() throws std::out_of_range for an index outside 0...count() - 1.
    drawReportPageFrame(painter, m_header, m_contents.at(size_t(index)),
                        reportFooterNode(m_disclaimer, index + 1, count()));
}

} // namespace rodad
