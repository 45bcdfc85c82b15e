#pragma once

#include <QString>

#include <functional>

namespace rodad {

class RodadModel;
class ReportArchive;

// Opens a written file with the user's default application.
using FileOpener = std::function<void(const QString& path)>;
void openWithDefaultApplication(const QString& path);

// "Crea report PDF…": builds the report of the model's inspection, refuses an override
// without a reason, asks where to save, writes the PDF, keeps a copy in the archive unless
// "archive.auto" is stored as false, and opens the PDF. Outcomes show through the model's
// section, errorMessage and lastArchived.
void createReportPDF(RodadModel& model);
// The same with the archive and the opener given, for tests.
void createReportPDF(RodadModel& model, ReportArchive& archive, const FileOpener& open);

// False only when "archive.auto" holds the Boolean false.
bool archivesAutomatically();

} // namespace rodad
