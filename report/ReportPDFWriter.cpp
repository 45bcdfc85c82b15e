#include "report/ReportPDFWriter.h"

#include "app/AppInfo.h"
#include "report/PDFFile.h"
#include "report/ReportPages.h"

namespace rodad {

QString errorDescription(ReportPDFError error)
{
    switch (error) {
    case ReportPDFError::cannotCreate:
        return QStringLiteral("Non \u00E8 stato possibile scrivere il file nella posizione scelta.");
    }
    return {};
}

std::optional<ReportPDFError> writeReportPDF(const ReportDocument& document, const QString& path)
{
    const std::vector<ReportPage> pages = reportPages(document);
    const int total = int(pages.size());
    const PDFInfo info{QStringLiteral("Report di verifica ") + document.reportID,
                       QStringLiteral("Vexo Rodad ") + appVersionString(),
                       document.shop.name.isEmpty() ? QStringLiteral("Vexo Rodad") : document.shop.name};
    const bool written = writePDFFile(
        path, total,
        [&](QPainter& painter, int index) { drawReportPage(painter, document, pages[size_t(index)], index + 1, total); },
        info);
    if (!written)
        return ReportPDFError::cannotCreate;
    return std::nullopt;
}

} // namespace rodad
