#pragma once

#include <QString>

namespace rodad {

// The application's version text, "1.0" when the build gives none.
QString appVersionString();

} // namespace rodad
