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

// Why a file gave no picture.
enum class ImageRefusal {
    unreadable,  // not a picture, damaged, cut off, not a regular file
    tooLarge,    // a picture whose decode would take more than the budget, or an SVG past its bounds
};

// The reduced picture, or why there is none.
struct ReducedImage {
    std::optional<QImage> image;
    ImageRefusal refusal = ImageRefusal::unreadable;  // meaningful only without an image
};

// loadReducedImage, telling a picture refused for its size from an unreadable file. A HEIF
// picture whose full-size decode passes the budget is reduced straight from its decoded
// planes when that fits.
ReducedImage readReducedImage(const QString& path, int maxSide, ImageBudget& budget = ImageBudget::shared());

struct HeifDecodeSize;
// Peak bytes of decoding a HEIF picture of this size and reducing it.
qint64 heifDecodeBytes(const HeifDecodeSize& size, int sampleBytes, int maxSide);

// Peak bytes of decoding a HEIF picture of this size into its planes only, reduced from them.
qint64 heifPlanarDecodeBytes(const HeifDecodeSize& size, int sampleBytes, int maxSide);

// Headers above this many pixels are refused before any pixel is decoded.
inline constexpr qint64 kMaxImagePixels = 200'000'000;
// An SVG is drawn element by element whatever its size on screen: its work is bounded by
// its bytes (once inflated) and its number of elements, checked before drawing.
inline constexpr qint64 kMaxSvgBytes = 2 * 1024 * 1024;
inline constexpr int kMaxSvgElements = 20'000;

} // namespace rodad
