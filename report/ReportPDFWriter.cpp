/*
 * Turns a report document into a PDF at the given path. Fonts are registered on the calling thread
 * first, then layout and writing run together on the print thread.
 */
#include "report/ReportPDFWriter.h"

#include "app/AppInfo.h"
#include "report/PDFFile.h"
#include "report/ReportFonts.h"
#include "report/ReportPages.h"
#include "report/ReportPrintThread.h"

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
    // Added here, on the thread that owns the font database; the print thread only draws.
    ensureReportFonts();
    const PDFInfo info{QStringLiteral("Report di verifica ") + document.reportID,
                       QStringLiteral("Vexo Rodad ") + appVersionString(),
                       document.shop.name.isEmpty() ? QStringLiteral("Vexo Rodad") : document.shop.name};
    // The lambda sets this by reference, so runOnPrintThread has to return only once the work is
    // finished. It starts as false, so a job that never reaches the writer counts as cannotCreate.
    bool written = false;
    runOnPrintThread([&] {
        const ReportSheets sheets(document);
        written = writePDFFile(
            path, sheets.count(), [&](QPainter& painter, int index) { sheets.draw(painter, index); }, info);
    });
    if (!written)
        return ReportPDFError::cannotCreate;
    return std::nullopt;
}

} // namespace rodad
