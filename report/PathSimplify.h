#pragma once

#include <QPainterPath>

namespace rodad {

// The outline of a path made of straight lines (as boolean operations leave it), with
// every point dropped that lies within `tolerance` of the line through its neighbours
// kept (Ramer–Douglas–Peucker, closed figures kept closed, fill rule kept). A path
// with curves is returned as it is. Qt's boolean
// operations cut curves into very short lines: on paper each symbol cost a few
// hundred line operators, which made the report slow to write and compress.
QPainterPath simplifiedOutline(const QPainterPath& path, double tolerance);

} // namespace rodad
