#pragma once

#include "report/ReportDetailsPage.h"
#include "report/ReportDocument.h"
#include "report/ReportPhotosPage.h"
#include "report/ReportSummaryPage.h"
#include "report/ReportTestsPage.h"

#include <QString>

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

// The printed pages of a report: each page of the plan at full size, followed by its
// continuation pages (same header and footer) when its content does not fit one sheet.
// All are numbered together, so "Pagina n di N" counts the continuations.
class ReportSheets {
public:
    explicit ReportSheets(const ReportDocument& document);

    int count() const { return int(m_contents.size()); }
    // Draws printed page index (from 0) in its frame, in PDF points from the top-left
    // corner. The PDF writer and the preview both draw through here.
    void draw(QPainter& painter, int index) const;

private:
    layout::NodePtr m_header;
    QString m_disclaimer;
    std::vector<layout::NodePtr> m_contents;
};

} // namespace rodad
