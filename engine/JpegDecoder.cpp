/*
 * Turns JPEG bytes into an image of four bytes per pixel with libjpeg, shrinking by a power of two
 * during decompression. Both public functions wrap the bytes in a Decompressor and call
 * readHeader, which picks the scale and estimates the memory. One returns that estimate; the other
 * holds it against the budget, allocates an image of the scaled size and has readPixels write
 * straight into its rows. CMYK output then takes a second pass to RGB. Fatal libjpeg errors come
 * back through the jump buffer beside the error manager, so readHeader and readPixels each set it
 * before their first libjpeg call.
 */
#include "engine/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace rodad {

namespace {

// Each decode owns its error handler: no state is shared between threads.
struct ErrorHandler {
    // Must stay the first member: the callbacks get a pointer to the manager and cast it to the
    // whole handler.
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    bool endedEarly = false;
};

// libjpeg requires that error_exit never returns, and its default ends the process. The jump makes
// the setjmp of the running step return 1 instead.
[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorHandler*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
    // Level -1 is a warning; both of these mean the picture data stopped short.
    if (level == -1 && (handler->manager.msg_code == JWRN_JPEG_EOF || handler->manager.msg_code == JWRN_HIT_MARKER))
        handler->endedEarly = true;
}

// Not copyable, since m_info points into m_errors. The bytes are read in place, so they must
// outlive the object.
class Decompressor {
public:
    explicit Decompressor(const QByteArray& bytes)
    {
        // jpeg_std_error fills in every callback, so the two replacements have to come after it.
        m_info.err = jpeg_std_error(&m_errors.manager);
        m_errors.manager.error_exit = onError;
        m_errors.manager.emit_message = onMessage;
        jpeg_create_decompress(&m_info);
        jpeg_mem_src(&m_info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()));
    }
    ~Decompressor() { jpeg_destroy_decompress(&m_info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct& info() { return m_info; }
    ErrorHandler& errors() { return m_errors; }

private:
    ErrorHandler m_errors;
    jpeg_decompress_struct m_info{};
};

// Chooses the reduction and returns the decoder's memory for the header just read.
qint64 prepare(jpeg_decompress_struct& info, int maxSide)
{
    const int longest = static_cast<int>(std::max(info.image_width, info.image_height));
    unsigned denominator = 1;
    // For a longest side of 4000 and maxSide 500 the tests give 2000, 1000 and 500, so the
    // denominator ends at 8. With maxSide 600 it stops at 4 and the output is 1000 wide.
    while (denominator < 8 && longest / static_cast<int>(denominator * 2) >= maxSide)
        denominator *= 2;
    info.scale_num = 1;
    info.scale_denom = denominator;
    // libjpeg turns YCCK into CMYK but not into RGB, so both stay CMYK here. Either choice gives
    // four bytes per pixel.
    info.out_color_space = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ? JCS_CMYK
                                                                                                    : JCS_EXT_RGBX;
    jpeg_calc_output_dimensions(&info);

    const qint64 output = qint64(info.output_width) * info.output_height * 4;
    qint64 coefficients = 0;
    if (jpeg_has_multiple_scans(&info)) {
        // Every block of every component is kept until the last scan: 64 coefficients of 2 bytes.
        for (int i = 0; i < info.num_components; ++i) {
            const jpeg_component_info& component = info.comp_info[i];
            // Rounded up to whole sampling groups: 5 blocks with a factor of 2 take (5 + 1) / 2 *
            // 2 = 6.
            const qint64 wide = (component.width_in_blocks + component.h_samp_factor - 1) / component.h_samp_factor
                                * component.h_samp_factor;
            const qint64 high = (component.height_in_blocks + component.v_samp_factor - 1) / component.v_samp_factor
                                * component.v_samp_factor;
            coefficients += wide * high * 64 * qint64(sizeof(JCOEF));
        }
    }
    // A row of blocks per component besides, and the image the caller makes of the output.
    const qint64 rows = qint64(info.image_width) * 16 * std::max(1, info.num_components);
    return coefficients + rows + 2 * output;
}

QImage fromCmyk(const QImage& cmyk, bool inverted)
{
    QImage rgb(cmyk.size(), QImage::Format_RGBX8888);
    for (int y = 0; y < cmyk.height(); ++y) {
        const uchar* in = cmyk.constScanLine(y);
        uchar* out = rgb.scanLine(y);
        for (int x = 0; x < cmyk.width(); ++x, in += 4, out += 4) {
            // Both forms are brought to "255 means no ink" before multiplying. Inverted 200 with
            // black 128 gives 200 * 128 / 255 = 100, and so do plain 55 and 127.
            const int k = inverted ? in[3] : 255 - in[3];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uchar>((inverted ? in[c] : 255 - in[c]) * k / 255);
            out[3] = 255;
        }
    }
    return rgb;
}

// libjpeg reports errors by a long jump: these two keep every C++ object out of its way.
bool readHeader(Decompressor& decompressor, int maxSide, qint64& decoderBytes)
{
    jpeg_decompress_struct& info = decompressor.info();
    if (setjmp(decompressor.errors().jump) != 0)
        return false;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0)
        return false;
    decoderBytes = prepare(info, maxSide);
    return true;
}

bool readPixels(Decompressor& decompressor, uchar* bits, qsizetype bytesPerLine)
{
    jpeg_decompress_struct& info = decompressor.info();
    if (setjmp(decompressor.errors().jump) != 0)
        return false;
    // The rows are sized for four components; another count would not fit the buffer's layout.
    if (!jpeg_start_decompress(&info) || info.output_components != 4)
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bits + qsizetype(info.output_scanline) * bytesPerLine;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

std::optional<qint64> jpegDecoderBytes(const QByteArray& bytes, int maxSide)
{
    Decompressor decompressor(bytes);
    qint64 decoderBytes = 0;
    if (!readHeader(decompressor, maxSide, decoderBytes))
        return std::nullopt;
    return decoderBytes;
}

std::optional<QImage> decodeJpeg(const QByteArray& bytes, int maxSide, qint64 budgetBytes)
{
    Decompressor decompressor(bytes);
    qint64 decoderBytes = 0;
    // The compressed bytes count too, as they stay in memory throughout the decode.
    if (!readHeader(decompressor, maxSide, decoderBytes) || decoderBytes + bytes.size() > budgetBytes)
        return std::nullopt;
    const jpeg_decompress_struct& info = decompressor.info();
    QImage image(int(info.output_width), int(info.output_height), QImage::Format_RGBX8888);
    // endedEarly is read last because readPixels is what may set it: a warning does not stop
    // libjpeg, which fills in the missing part and reports success.
    if (image.isNull() || !readPixels(decompressor, image.bits(), image.bytesPerLine())
        || decompressor.errors().endedEarly)
        return std::nullopt;
    // Adobe applications write CMYK inverted and say so in their own marker.
    if (info.out_color_space == JCS_CMYK)
        return fromCmyk(image, info.saw_Adobe_marker);
    return image;
}

} // namespace rodad
