#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace rodad {

// The image stored in a file, upright, reduced while decoding so that its longest side
// is at most maxSide pixels (never enlarged). Reads what Qt's image plug-ins read plus
// HEIC/HEIF (libheif); the format is told by the content, not by the file name.
// None for a file that is missing, empty, not an image, damaged beyond decoding, or
// whose header claims dimensions no photo has.
std::optional<QImage> loadReducedImage(const QString& path, int maxSide);

// Headers above this many pixels are refused before any pixel is decoded.
inline constexpr qint64 kMaxImagePixels = 200'000'000;

} // namespace rodad
