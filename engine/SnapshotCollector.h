#pragma once

#include "engine/Records.h"
#include "engine/SystemSources.h"

namespace rodad {

// One whole analysis: the profiler query, then every reader in a fixed order.
// Synchronous (seconds); call it off the main thread. Never fails.
SystemSnapshot collectSnapshot(const SystemSources& sources = SystemSources::thisMachine());

} // namespace rodad
