#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace rodad {

// Decodes JPEG bytes with libjpeg, reduced while decoding (1/2, 1/4 or 1/8) to the
// smallest size whose longest side is still at least maxSide; the caller scales the rest.
// Refused, before any picture data is decoded, when the decoder's own memory (the whole
// image's coefficients for a progressive or multi-scan file, plus the output) would pass
// budgetBytes; refused as well when the decoder reports that the data ends early, as a
// cut-off file would otherwise come out "whole" with a grey remainder. Not upright yet:
// the stored orientation is left to the caller.
std::optional<QImage> decodeJpeg(const QByteArray& bytes, int maxSide, qint64 budgetBytes);

// The bytes libjpeg would keep while decoding the image for maxSide, told by its header
// alone; none when bytes holds no JPEG header.
std::optional<qint64> jpegDecoderBytes(const QByteArray& bytes, int maxSide);

} // namespace rodad
