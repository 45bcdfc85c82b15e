#pragma once

#include "engine/Records.h"

#include <functional>
#include <vector>

namespace rodad {

// Reads the code signature of every installed application; synchronous, never fails.
using ApplicationScanner = std::function<std::vector<AppSignature>()>;

// The scan the application model runs after every analysis.
ApplicationScanner defaultApplicationScanner();

} // namespace rodad
