#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

namespace rodad {

// The pictures libheif will really decode for the primary image of a HEIF file, read
// from the item boxes and from each HEVC stream's sequence parameters. The 'ispe' box
// only claims a size; the decoder allocates what the stream codes.
struct HeifDecodeSize {
    // The picture put together: the coded picture itself, or a grid's output.
    QSize image;
    // The largest coded picture decoded on the way (one tile of a grid).
    QSize largestCoded;
    // Coded pixels of an alpha or other auxiliary picture decoded with it.
    qint64 auxiliaryPixels = 0;
};

// None when the boxes cannot be read or the primary image is not HEVC or a grid of it:
// a decode whose size is not known beforehand is not started.
std::optional<HeifDecodeSize> heifDecodeSize(const QByteArray& file);

} // namespace rodad
