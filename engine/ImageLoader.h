#pragma once

#include "engine/ImageBudget.h"

#include <QImage>
#include <QString>

#include <optional>

namespace rodad {

// The image stored in a file, upright, reduced while decoding so that its longest side
// is at most maxSide pixels (never enlarged). Reads what Qt's image plug-ins read plus
// HEIC/HEIF (libheif); the format is told by the content, not by the file name.
// None for a file that is missing, not a regular file, empty, not an image, damaged
// beyond decoding, cut off, or whose header claims dimensions no photo has or a decode
// that would need more than the whole budget. Safe to call from several threads at once:
// each decode waits until the budget has room for it.
std::optional<QImage> loadReducedImage(const QString& path, int maxSide, ImageBudget& budget = ImageBudget::shared());

struct HeifDecodeSize;
// Peak bytes of decoding a HEIF picture of this size and reducing it.
qint64 heifDecodeBytes(const HeifDecodeSize& size, int sampleBytes, int maxSide);

// Headers above this many pixels are refused before any pixel is decoded.
inline constexpr qint64 kMaxImagePixels = 200'000'000;

} // namespace rodad
