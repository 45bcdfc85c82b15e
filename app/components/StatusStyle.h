#pragma once

#include "app/brand/SystemColors.h"
#include "engine/RodadStatus.h"

#include <QColor>
#include <QString>

namespace rodad {

// One symbol and colour per status, the same in the sidebar, pills, tiles and report.
SystemColor statusSystemColor(RodadStatus status);
QColor statusColor(RodadStatus status);
// The help text of a sidebar status icon.
QString statusHelpText(RodadStatus status);

} // namespace rodad
