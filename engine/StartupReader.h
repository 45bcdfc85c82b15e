#pragma once

#include "engine/Records.h"

#include <QString>

#include <optional>
#include <vector>

namespace rodad {

// Launch agents of the current user and of all users, then the launch daemons, each
// folder in plain text order of the file names. System folders are looked up under
// rootFolder; a job's absolute program path is checked there too. None when not one of
// the three folders can be listed (a system without them): nothing was checked.
std::optional<std::vector<StartupItem>> readStartupItems(const QString& homeFolder, const QString& rootFolder = QStringLiteral("/"));

} // namespace rodad
