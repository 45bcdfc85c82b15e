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
    const ReportSheets sheets(document);
    const PDFInfo info{QStringLiteral("Report di verifica ") + document.reportID,
                       QStringLiteral("Vexo Rodad ") + appVersionString(),
                       document.shop.name.isEmpty() ? QStringLiteral("Vexo Rodad") : document.shop.name};
    const bool written = writePDFFile(
        path, sheets.count(), [&](QPainter& painter, int index) { sheets.draw(painter, index); }, info);
    if (!written)
        return ReportPDFError::cannotCreate;
    return std::nullopt;
}

} // namespace rodad
