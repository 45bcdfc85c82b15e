#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace rodad {

// The image stored in a file, upright, reduced while decoding so that its longest side
// is at most maxSide pixels (never enlarged). Reads what Qt's image plug-ins read plus
// HEIC/HEIF (libheif); the format is told by the content, not by the file name.
// None for a file that is missing, not a regular file, empty, not an image, damaged
// beyond decoding, cut off, or whose header claims dimensions no photo has or a decode
// that would need more than 256 MB. Safe to call from several threads at once.
std::optional<QImage> loadReducedImage(const QString& path, int maxSide);

// Headers above this many pixels are refused before any pixel is decoded.
inline constexpr qint64 kMaxImagePixels = 200'000'000;

} // namespace rodad
