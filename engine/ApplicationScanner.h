#pragma once

#include "engine/Records.h"

#include <functional>
#include <optional>
#include <vector>

namespace rodad {

// Reads the code signature of every installed application; synchronous, never fails.
// None when this machine cannot judge signatures: the applications were not checked.
using ApplicationScanner = std::function<std::optional<std::vector<AppSignature>>()>;

// The scan the application model runs after every analysis.
ApplicationScanner defaultApplicationScanner();

} // namespace rodad
