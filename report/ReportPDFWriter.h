#pragma once

#include "report/ReportDocument.h"

#include <QString>

#include <optional>

namespace rodad {

enum class ReportPDFError { cannotCreate };

// "Non è stato possibile scrivere il file nella posizione scelta."
QString errorDescription(ReportPDFError error);

// Writes the customer's PDF: every page of the page plan, A4, with title, creator and
// author. The file appears at path only when it is complete, replacing an earlier one.
// Returns the error instead of throwing: none on success, cannotCreate when the place
// cannot be written (the folder is read-only, the path is a folder, the disk is full).
[[nodiscard]] std::optional<ReportPDFError> writeReportPDF(const ReportDocument& document, const QString& path);

} // namespace rodad
