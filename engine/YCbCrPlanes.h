#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

namespace rodad {

// A decoded picture as its luma and chroma planes, as a decoder leaves them.
struct YCbCrPlanes {
    QSize size;                     // of the luma plane
    const std::uint8_t* y = nullptr;
    int yStride = 0;                // bytes
    const std::uint8_t* cb = nullptr;  // both null for a grey picture
    const std::uint8_t* cr = nullptr;
    int chromaStride = 0;
    int chromaShiftX = 1;           // 4:2:0 halves the chroma planes both ways
    int chromaShiftY = 1;
    int bits = 8;                   // above 8, two bytes a sample in host order
    int matrix = 6;                 // ITU-T H.273 matrix coefficients
    bool fullRange = true;
};

// The picture at the target size in RGB, each pixel the average of the samples it covers:
// no full-size RGB copy is ever made. Null when the planes are not usable.
QImage rgbFromPlanes(const YCbCrPlanes& planes, const QSize& target);

} // namespace rodad
