#pragma once

#include "report/ReportDocument.h"
#include "report/ReportLayout.h"
#include "report/ShopProfile.h"

#include <QDateTime>
#include <QString>

class QPainter;

namespace rodad {

// One full report page: the document's header, the page's content and the footer with
// "Pagina number di total". Drawn in PDF points with the origin at the page's top-left
// corner; the PDF writer and the preview draw the same frames.
struct ReportPageFrame {
    const ReportDocument& document;
    int number;
    int total;
    layout::NodePtr content;

    void draw(QPainter& painter) const;
};

struct ReportHeader {
    const ReportDocument& document;
    layout::NodePtr node() const;
};

struct ReportFooter {
    const ReportDocument& document;
    int number;
    int total;
    layout::NodePtr node() const;
};

// The same pieces from plain values.

// Logo (at most 120 × 44 points), shop name or "Report Vexo Rodad" with its contact
// lines (whole, within the header's share of the page), and on the right the report's label, number and date; a brand rule below.
layout::NodePtr reportHeaderNode(const ShopProfile& shop, const QString& reportID, const QDateTime& date);

// A hairline, the disclaimer, and the generator line with "Pagina n di N".
layout::NodePtr reportFooterNode(const QString& disclaimer, int number, int total);

// Header and footer show the shop's texts whole unless one of them would take more than
// a quarter of the page; then its texts are cut to fit. The Italian sentence that tells
// the operator which texts are cut, or nothing.
QString reportFrameLengthWarning(const ShopProfile& shop);

// A white A4 page in points: header at the top and footer at the bottom inside the
// page margins, the content 16 points below the header, at full size. The content must
// fit the room of reportContentRoom; what would not is set on a continuation page.
void drawReportPageFrame(QPainter& painter, const layout::NodePtr& header, const layout::NodePtr& content,
                         const layout::NodePtr& footer);

// Width and height left for a page's content between this header and footer.
QSizeF reportContentRoom(const layout::NodePtr& header, const layout::NodePtr& footer);

// The size a logo takes in the header: fitted into 120 × 44 points, aspect kept.
QSizeF headerLogoSize(const QSize& logoPixels);

} // namespace rodad
