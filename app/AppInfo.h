#pragma once

#include <QString>

namespace rodad {

// The application's version text, "1.0" when the build gives none.
QString appVersionString();

// Reverse-domain identifier of the application; prefixes its notification names and
// queue labels.
inline constexpr char kAppIdentifier[] = "it.vexotechlab.rodad";

} // namespace rodad
