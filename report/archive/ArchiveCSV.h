#pragma once

#include "report/archive/ArchiveEntry.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace rodad {

// The proposed name of the exported list.
QString archiveCSVFileName();

// The list of reports as a spreadsheet reads it: UTF-8 with a byte-order mark, one header
// line and one line per entry in the given order, every line ended by CR LF, every field
// quoted with inner quotes doubled, fields separated by ";". Dates are written as
// "dd/MM/yyyy HH:mm" in the system's time zone whatever the program's language.
// A field that a spreadsheet would run as a formula gets a leading apostrophe.
QByteArray archiveCSV(const std::vector<ArchiveEntry>& entries);

// Writes bytes to path through a temporary file in the same folder, synced, then renamed
// over the target: a failed write leaves the earlier file whole and no partial file.
// Returns the system's description of the failure, or none.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace rodad
