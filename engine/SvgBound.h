#pragma once

#include "engine/ImageLoader.h"

#include <QByteArray>
#include <QIODevice>

#include <variant>

namespace rodad {

// The SVG text of a file Qt reads as "svg" or "svgz" (inflated for the latter), when its
// bytes and its number of elements stay within the bounds; too large past them, unreadable
// when the compressed stream is damaged. Reads at most the bound's bytes of the file.
std::variant<QByteArray, ImageRefusal> boundedSvg(QIODevice& file, bool compressed, qint64 maxBytes,
                                                  int maxElements);

} // namespace rodad
