#pragma once

#include "engine/CommandRunner.h"
#include "engine/Records.h"

#include <QString>

#include <vector>

namespace rodad {

// The seven rows of the security section, always in this order: macOS version,
// FileVault, integrity protection, Gatekeeper, firewall, automatic login, configuration
// profiles. Each tool's English answer is matched by phrase; a missing or silent tool
// gives the row's last outcome. Never fails.
std::vector<RodadItem> readSecurityItems(const QString& macOSVersion, const CommandRunner& run);

} // namespace rodad
