#include "report/ReportExport.h"

#include "engine/RodadModel.h"
#include "platform/Dialogs.h"
#include "report/ReportDocument.h"
#include "report/ReportPDFWriter.h"
#include "report/archive/ReportArchive.h"

#include <QDesktopServices>
#include <QSettings>
#include <QUrl>

namespace rodad {

namespace {

// Text from the inspected machine, made safe as one part of a file name: a slash or a
// control character in it must not pick another folder or hide in the name.
QString fileNamePart(const QString& text)
{
    QString part;
    for (const QChar c : text) {
        const bool unsafe = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
                            || c.category() == QChar::Other_Format || c.category() == QChar::Separator_Line
                            || c.category() == QChar::Separator_Paragraph;
        part.append(unsafe ? QLatin1Char('-') : c);
    }
    return part.simplified().left(64);
}

} // namespace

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
    if (document->overridden && document->overrideReason.isEmpty()) {
        model.setSection(SidebarSection::report);
        model.setErrorMessage(QStringLiteral(
            "Hai cambiato il giudizio automatico: scrivi il motivo nella sezione Report. Comparirà nel PDF."));
        return;
    }

    SaveFileRequest request;
    request.message = QStringLiteral("Salva il report da consegnare al cliente");
    const QString serial = fileNamePart(document->snapshot.device.serial);
    request.proposedName = QStringLiteral("Vexo Rodad ") + (serial.isEmpty() ? QString() : serial + QLatin1Char(' '))
                           + document->reportID + QStringLiteral(".pdf");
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
            archive.clearLastError();
        } else {
            model.setLastArchived(QStringLiteral("Report ") + document->reportID
                                  + QStringLiteral(" salvato anche nell'archivio."));
        }
    }
    open(*path);
}

} // namespace rodad
