#pragma once

#include "report/archive/ArchiveEntry.h"

namespace rodad {

class ReportArchive;

// Creates the archive folder (errors, an existing folder included, are ignored) and asks
// the workspace to open it in any case.
void openArchiveFolder(const ReportArchive& archive);

// Opens the report's archived PDF with the workspace; nothing at all when the file is
// missing or the id does not name a folder inside the archive.
void openArchivedPDF(const ReportArchive& archive, const ArchiveEntry& entry);

} // namespace rodad
