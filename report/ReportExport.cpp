/*
 * Carries one export from the model's inspection to a PDF opened on screen. The document is built
 * once, before the save dialog, and the writer and the archive both receive that same copy, so
 * they agree even if the model changes meanwhile. The steps before the archive return early when
 * they cannot go on; a failed archive copy only sets a message, and the PDF is still opened.
 */
#include "report/ReportExport.h"

#include "engine/Formatting.h"
#include "engine/RodadModel.h"
#include "platform/Dialogs.h"
#include "report/ReportDocument.h"
#include "report/ReportPDFWriter.h"
#include "report/archive/ReportArchive.h"

#include <QDesktopServices>
#include <QSettings>
#include <QUrl>

namespace rodad {

void openWithDefaultApplication(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool archivesAutomatically()
{
    const QSettings settings(QStringLiteral("Vexo Tech Lab"), QStringLiteral("Vexo Rodad"));
    const QVariant value = settings.value(QStringLiteral("archive.auto"));
    // The settings file keeps a stored Boolean as the text "false".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The match is exact, and a missing key is not a string at all, so anything but a stored false
    // leaves archiving on.
    return value.typeId() != QMetaType::QString || value.toString() != QLatin1String("false");
}

void createReportPDF(RodadModel& model)
{
    createReportPDF(model, ReportArchive::shared(), openWithDefaultApplication);
}

void createReportPDF(RodadModel& model, ReportArchive& archive, const FileOpener& open)
{
    const std::optional<ReportDocument> document = makeReportDocument(model);
    if (!document)
        return;
    // Checked before the dialog, so no path is asked for in vain. The reason is already trimmed,
    // so blanks alone do not count as one.
    if (document->overridden && document->overrideReason.isEmpty()) {
        model.setSection(SidebarSection::report);
        model.setErrorMessage(QStringLiteral(
            "Hai cambiato il giudizio automatico: scrivi il motivo nella sezione Report. Comparirà nel PDF."));
        return;
    }

    SaveFileRequest request;
    request.message = QStringLiteral("Salva il report da consegnare al cliente");
    request.proposedName = reportPDFFileName(document->snapshot.device.serial, document->reportID);
    request.nameFilters = {QStringLiteral("PDF (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    const std::optional<QString> path = Dialogs::shared().saveFile(request);
    if (!path || path->isEmpty())
        return;

    if (const std::optional<ReportPDFError> error = writeReportPDF(*document, *path)) {
        model.setErrorMessage(QStringLiteral("Non è stato possibile creare il PDF: ") + errorDescription(*error));
        return;
    }

    if (archivesAutomatically()) {
        // Only this copy's failure may be reported as this export's: an older message
        // left in the store would otherwise turn a good copy into an alert.
        archive.clearLastError();
        archive.add(*document, *path);
        if (const std::optional<QString> failure = archive.lastError()) {
            model.setErrorMessage(*failure);
            // Once handed to the model, the message is cleared so that it does not linger in the
            // store.
            archive.clearLastError();
        } else {
            model.setLastArchived(QStringLiteral("Report ") + document->reportID
                                  + QStringLiteral(" salvato anche nell'archivio."));
        }
    }
    open(*path);
}

} // namespace rodad
