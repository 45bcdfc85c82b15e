/*
 * Turns separate luma and chroma planes into an RGB image, shrinking it in the same pass. Source
 * rows are read once from top to bottom, and their samples are summed into one set of column sums
 * for the current target row. Each sum is then averaged, scaled to its nominal range and converted
 * with the weights of the colour matrix. Averaging before converting means the colour arithmetic
 * runs once per target pixel, not once per source pixel.
 */
#include "engine/YCbCrPlanes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rodad {

namespace {

struct LumaWeights {
    double red;
    double blue;
};

// Green has no entry because the three weights add up to 1; the conversion derives it as 1 - red -
// blue.
LumaWeights weights(int matrix)
{
    switch (matrix) {
    case 1:  // BT.709
        return {0.2126, 0.0722};
    case 9:  // BT.2020
    case 10:
        return {0.2627, 0.0593};
    case 7:  // SMPTE 240M
        return {0.212, 0.087};
    default:  // BT.601, also what an unspecified matrix means in a still picture
        return {0.299, 0.114};
    }
}

// x counts samples, not bytes. Wide samples are read as 16-bit values in the machine's own byte
// order.
inline int sample(const std::uint8_t* row, int x, bool wide)
{
    return wide ? reinterpret_cast<const std::uint16_t*>(row)[x] : row[x];
}

// Colours outside the RGB range are possible after conversion, so the value is clamped: 1.2 gives
// 306 and becomes 255, while -0.1 becomes 0.
inline int channel(double value)
{
    return std::clamp(int(std::lround(value * 255.0)), 0, 255);
}

} // namespace

// Returns a null image for unusable input. The target may not exceed the source in either
// direction, which guarantees every target pixel at least one source sample.
QImage rgbFromPlanes(const YCbCrPlanes& planes, const QSize& target)
{
    const int width = planes.size.width();
    const int height = planes.size.height();
    if (!planes.y || width <= 0 || height <= 0 || target.isEmpty() || target.width() > width
        || target.height() > height || planes.bits < 8 || planes.bits > 16)
        return {};
    // Both chroma planes are needed for colour; with either one absent the result is grey.
    const bool colour = planes.cb && planes.cr;
    const bool wide = planes.bits > 8;
    QImage result(target, QImage::Format_RGBX8888);
    if (result.isNull())
        return {};

    // Each source column and row falls into exactly one target column and row.
    std::vector<int> columnOf(static_cast<size_t>(width));
    // For a width of 5 and a target of 2, columns 0 to 2 go to 0 and columns 3 and 4 go to 1. The
    // 64-bit product keeps large widths from overflowing.
    for (int x = 0; x < width; ++x)
        columnOf[size_t(x)] = int(qint64(x) * target.width() / width);
    // Sums are 64-bit because a little over 32768 full-scale 16-bit samples would already overflow
    // a 32-bit int.
    std::vector<qint64> sumY(static_cast<size_t>(target.width()));
    std::vector<qint64> sumCb(static_cast<size_t>(target.width()));
    std::vector<qint64> sumCr(static_cast<size_t>(target.width()));
    std::vector<int> count(static_cast<size_t>(target.width()));

    const double maximum = double((1 << planes.bits) - 1);
    // Limited-range levels are defined for 8 bits and scaled up to the depth. At 10 bits the scale
    // is 4, so luma starts at 64 and spans 876, and chroma is centred on 512 and spans 896.
    const double scale = double(1 << (planes.bits - 8));
    const double lumaOffset = planes.fullRange ? 0.0 : 16.0 * scale;
    const double lumaRange = planes.fullRange ? maximum : 219.0 * scale;
    const double chromaOffset = double(1 << (planes.bits - 1));
    const double chromaRange = planes.fullRange ? maximum : 224.0 * scale;
    const LumaWeights k = weights(planes.matrix);

    // Kept outside the loop so that each target row resumes where the previous one stopped.
    int sourceRow = 0;
    for (int outRow = 0; outRow < target.height(); ++outRow) {
        std::fill(sumY.begin(), sumY.end(), 0);
        std::fill(sumCb.begin(), sumCb.end(), 0);
        std::fill(sumCr.begin(), sumCr.end(), 0);
        std::fill(count.begin(), count.end(), 0);
        for (; sourceRow < height && qint64(sourceRow) * target.height() / height == outRow; ++sourceRow) {
            const std::uint8_t* yRow = planes.y + qint64(sourceRow) * planes.yStride;
            // Strides are in bytes. With a vertical shift of 1, source rows 4 and 5 both read
            // chroma row 2.
            const qint64 chromaRow = qint64(sourceRow >> planes.chromaShiftY) * planes.chromaStride;
            for (int x = 0; x < width; ++x) {
                const size_t column = size_t(columnOf[size_t(x)]);
                sumY[column] += sample(yRow, x, wide);
                if (colour) {
                    // A shared chroma sample is added once for every luma pixel it covers, so the
                    // same count serves as divisor for all three sums.
                    sumCb[column] += sample(planes.cb + chromaRow, x >> planes.chromaShiftX, wide);
                    sumCr[column] += sample(planes.cr + chromaRow, x >> planes.chromaShiftX, wide);
                }
                ++count[column];
            }
        }
        auto* out = reinterpret_cast<std::uint8_t*>(result.scanLine(outRow));
        for (int column = 0; column < target.width(); ++column) {
            const double n = std::max(1, count[size_t(column)]);
            const double luma = (double(sumY[size_t(column)]) / n - lumaOffset) / lumaRange;
            double red = luma, green = luma, blue = luma;
            if (colour) {
                const double cb = (double(sumCb[size_t(column)]) / n - chromaOffset) / chromaRange;
                const double cr = (double(sumCr[size_t(column)]) / n - chromaOffset) / chromaRange;
                red = luma + 2 * (1 - k.red) * cr;
                blue = luma + 2 * (1 - k.blue) * cb;
                // Solves the luma equation for green once red and blue are known. With BT.601,
                // luma 0.5, cb 0 and cr 0.5, red is 1.201, blue is 0.5 and green is about 0.143.
                green = (luma - k.red * red - k.blue * blue) / (1 - k.red - k.blue);
            }
            out[4 * column] = std::uint8_t(channel(red));
            out[4 * column + 1] = std::uint8_t(channel(green));
            out[4 * column + 2] = std::uint8_t(channel(blue));
            out[4 * column + 3] = 255;
        }
    }
    return result;
}

} // namespace rodad
