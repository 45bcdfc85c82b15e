#include "report/archive/ArchiveShortcuts.h"

#include "platform/Workspace.h"
#include "report/archive/ReportArchive.h"

#include <QDir>
#include <QFileInfo>

namespace rodad {

void openArchiveFolder(const ReportArchive& archive)
{
    QDir().mkpath(archive.archiveFolder());
    Workspace::shared().openAddress(QUrl::fromLocalFile(archive.archiveFolder()));
}

void openArchivedPDF(const ReportArchive& archive, const ArchiveEntry& entry)
{
    if (!isSafeArchiveID(entry.id))
        return;
    const QUrl pdf = archive.pdfURL(entry);
    // A missing file would only make the desktop show an error of its own.
    if (QFileInfo(pdf.toLocalFile()).isFile())
        Workspace::shared().openAddress(pdf);
}

} // namespace rodad
