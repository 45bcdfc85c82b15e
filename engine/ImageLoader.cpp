#include "engine/ImageLoader.h"

#include "engine/HeifDecodeSize.h"
#include "engine/ImageBudget.h"
#include "engine/JpegDecoder.h"
#include "engine/SvgBound.h"
#include "engine/YCbCrPlanes.h"
#include "platform/FileText.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include <libheif/heif.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <variant>

namespace rodad {

namespace {

// libheif refuses wider or taller images while parsing.
constexpr int kHeifSideLimit = 32768;

qint64 pixels(const QSize& size)
{
    return qint64(size.width()) * size.height();
}

QSize fitted(const QSize& size, int maxSide)
{
    const int longest = std::max(size.width(), size.height());
    if (longest <= maxSide)
        return size;
    const double factor = double(maxSide) / longest;
    return QSize(std::max(1, qRound(size.width() * factor)), std::max(1, qRound(size.height() * factor)));
}

bool plausible(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width * height <= kMaxImagePixels;
}

ReducedImage refused(ImageRefusal why)
{
    return ReducedImage{std::nullopt, why};
}

ReducedImage read(std::optional<QImage> image)
{
    return ReducedImage{std::move(image), ImageRefusal::unreadable};
}

QImage reduced(const QImage& image, int maxSide)
{
    const QSize target = fitted(image.size(), maxSide);
    if (target == image.size())
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// libheif and its four codecs are loaded at the first HEIF picture, not with the program:
// most sessions never see one, and loading them held up every start.
struct HeifLibrary {
#define RODAD_HEIF_FUNCTIONS(X)                                                                                        \
    X(heif_init) X(heif_deinit) X(heif_check_filetype) X(heif_context_alloc) X(heif_context_free)                      \
    X(heif_context_set_maximum_image_size_limit) X(heif_context_read_from_memory_without_copy)                        \
    X(heif_context_get_primary_image_handle) X(heif_image_handle_release) X(heif_image_handle_get_width)              \
    X(heif_image_handle_get_height) X(heif_decode_image) X(heif_image_release) X(heif_image_get_plane_readonly)       \
    X(heif_image_get_width) X(heif_image_get_height) X(heif_image_handle_get_luma_bits_per_pixel)                     \
    X(heif_image_handle_get_chroma_bits_per_pixel) X(heif_image_get_colorspace) X(heif_image_get_chroma_format)       \
    X(heif_image_get_bits_per_pixel_range) X(heif_image_get_nclx_color_profile)                                      \
    X(heif_image_handle_get_nclx_color_profile) X(heif_nclx_color_profile_free)
#define RODAD_HEIF_POINTER(name) decltype(&::name) name = nullptr;
    RODAD_HEIF_FUNCTIONS(RODAD_HEIF_POINTER)
#undef RODAD_HEIF_POINTER
    bool loaded = false;

    HeifLibrary()
    {
        void* library = dlopen("libheif.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        bool complete = true;
#define RODAD_HEIF_RESOLVE(name)                                                                                       \
    name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                                                  \
    complete = complete && name;
        RODAD_HEIF_FUNCTIONS(RODAD_HEIF_RESOLVE)
#undef RODAD_HEIF_RESOLVE
        loaded = complete && heif_init(nullptr).code == heif_error_Ok;
    }
    ~HeifLibrary()
    {
        if (loaded)
            heif_deinit();
    }
#undef RODAD_HEIF_FUNCTIONS
};

// None when libheif is not installed: HEIF pictures are then unreadable like any other.
const HeifLibrary* heif()
{
    static const HeifLibrary library;
    return library.loaded ? &library : nullptr;
}

bool isHeif(const QByteArray& head)
{
    if (head.size() < 12)
        return false;
    // The brands a HEIF file names right after its first box's type ("ftyp").
    if (head.mid(4, 4) != "ftyp")
        return false;
    const HeifLibrary* library = heif();
    if (!library)
        return false;
    const heif_filetype_result kind =
        library->heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()));
    return kind == heif_filetype_yes_supported || kind == heif_filetype_maybe;
}

bool isJpeg(const QByteArray& head)
{
    return head.startsWith(QByteArrayView("\xFF\xD8\xFF", 3));
}

// Bytes of one sample in libheif's planes: two above 8 bits.
int sampleBytes(const HeifLibrary& h, const heif_image_handle* handle)
{
    const int bits = std::max(h.heif_image_handle_get_luma_bits_per_pixel(handle),
                              h.heif_image_handle_get_chroma_bits_per_pixel(handle));
    return bits > 8 ? 2 : 1;
}

// The colour matrix and range of a decoded picture: its own, else its file's, else BT.601 full range.
void colourOf(const HeifLibrary& h, const heif_image* image, const heif_image_handle* handle, YCbCrPlanes& planes)
{
    heif_color_profile_nclx* nclx = nullptr;
    if (h.heif_image_get_nclx_color_profile(image, &nclx).code != heif_error_Ok || !nclx) {
        nclx = nullptr;
        if (h.heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok)
            nclx = nullptr;
    }
    if (!nclx)
        return;
    planes.matrix = int(nclx->matrix_coefficients);
    planes.fullRange = nclx->full_range_flag != 0;
    h.heif_nclx_color_profile_free(nclx);
}

// Decodes into 4:2:0 planes, as phones code their photos, with no RGB copy, and reduces from them.
std::optional<QImage> decodeHeifPlanar(const HeifLibrary& h, heif_image_handle* handle, int maxSide)
{
    heif_image* rawImage = nullptr;
    if (h.heif_decode_image(handle, &rawImage, heif_colorspace_YCbCr, heif_chroma_420, nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, decltype(h.heif_image_release)> image(rawImage, h.heif_image_release);
    YCbCrPlanes planes;
    const heif_colorspace space = h.heif_image_get_colorspace(image.get());
    const heif_chroma chroma = h.heif_image_get_chroma_format(image.get());
    planes.size = QSize(h.heif_image_get_width(image.get(), heif_channel_Y),
                        h.heif_image_get_height(image.get(), heif_channel_Y));
    planes.y = h.heif_image_get_plane_readonly(image.get(), heif_channel_Y, &planes.yStride);
    planes.bits = h.heif_image_get_bits_per_pixel_range(image.get(), heif_channel_Y);
    if (space == heif_colorspace_YCbCr) {
        if (chroma != heif_chroma_420 && chroma != heif_chroma_422 && chroma != heif_chroma_444)
            return std::nullopt;
        planes.chromaShiftX = chroma == heif_chroma_444 ? 0 : 1;
        planes.chromaShiftY = chroma == heif_chroma_420 ? 1 : 0;
        int crStride = 0;
        planes.cb = h.heif_image_get_plane_readonly(image.get(), heif_channel_Cb, &planes.chromaStride);
        planes.cr = h.heif_image_get_plane_readonly(image.get(), heif_channel_Cr, &crStride);
        if (!planes.cb || !planes.cr || crStride != planes.chromaStride
            || h.heif_image_get_bits_per_pixel_range(image.get(), heif_channel_Cb) != planes.bits)
            return std::nullopt;
        colourOf(h, image.get(), handle, planes);
    } else if (space != heif_colorspace_monochrome) {
        return std::nullopt;
    }
    const QImage result = rgbFromPlanes(planes, fitted(planes.size, maxSide));
    if (result.isNull())
        return std::nullopt;
    return result;
}

ReducedImage loadHeif(const QByteArray& bytes, int maxSide, ImageBudget& budget)
{
    const HeifLibrary* library = heif();
    if (!library)
        return refused(ImageRefusal::unreadable);
    const HeifLibrary& h = *library;
    std::unique_ptr<heif_context, decltype(h.heif_context_free)> context(h.heif_context_alloc(), h.heif_context_free);
    if (!context)
        return refused(ImageRefusal::unreadable);
    h.heif_context_set_maximum_image_size_limit(context.get(), kHeifSideLimit);
    if (h.heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr)
            .code
        != heif_error_Ok)
        return refused(ImageRefusal::unreadable);

    heif_image_handle* rawHandle = nullptr;
    if (h.heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return refused(ImageRefusal::unreadable);
    std::unique_ptr<heif_image_handle, decltype(h.heif_image_handle_release)> handle(rawHandle,
                                                                                   h.heif_image_handle_release);
    // The boxes only claim a size; the decoder allocates what the streams code.
    std::optional<HeifDecodeSize> decoded = heifDecodeSize(bytes);
    // What the boxes claim counts too, where it is more.
    const QSize claimed(h.heif_image_handle_get_width(handle.get()), h.heif_image_handle_get_height(handle.get()));
    if (decoded && qint64(claimed.width()) * claimed.height() > qint64(decoded->image.width()) * decoded->image.height())
        decoded->image = claimed;
    if (!decoded)
        return refused(ImageRefusal::unreadable);
    if (!plausible(decoded->image.width(), decoded->image.height())
        || !plausible(decoded->largestCoded.width(), decoded->largestCoded.height()))
        return refused(ImageRefusal::tooLarge);
    const int samples = sampleBytes(h, handle.get());
    const qint64 whole = heifDecodeBytes(*decoded, samples, maxSide) + bytes.size();
    if (whole > budget.total()) {
        // Too large to convert whole: reduced straight from the decoded planes if that fits.
        const qint64 planar = heifPlanarDecodeBytes(*decoded, samples, maxSide) + bytes.size();
        const std::optional<ImageBudget::Reservation> held = budget.reserve(planar);
        if (!held)
            return refused(ImageRefusal::tooLarge);
        return read(decodeHeifPlanar(h, handle.get(), maxSide));
    }
    const std::optional<ImageBudget::Reservation> held = budget.reserve(whole);
    if (!held)
        return refused(ImageRefusal::tooLarge);

    // libheif applies the stored rotation and mirroring itself.
    heif_image* rawImage = nullptr;
    if (h.heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code
        != heif_error_Ok)
        return refused(ImageRefusal::unreadable);
    std::unique_ptr<heif_image, decltype(h.heif_image_release)> image(rawImage, h.heif_image_release);

    int stride = 0;
    const uint8_t* pixels = h.heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int decodedWidth = h.heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = h.heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || decodedWidth <= 0 || decodedHeight <= 0)
        return refused(ImageRefusal::unreadable);

    // libheif's own scaler is nearest-neighbour; Qt scales smoothly. The wrapper does not
    // own the pixels, so the result must be a copy either way.
    const QImage wrapped(pixels, decodedWidth, decodedHeight, stride, QImage::Format_RGB888);
    const QSize decodedTarget = fitted(wrapped.size(), maxSide);
    QImage result = decodedTarget == wrapped.size()
                        ? wrapped.convertToFormat(QImage::Format_RGBX8888)
                        : wrapped.scaled(decodedTarget, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGBX8888);
    if (result.isNull())
        return refused(ImageRefusal::unreadable);
    return read(std::move(result));
}

// The stored orientation, applied the way Qt's readers apply it.
QImage upright(QImage image, QImageIOHandler::Transformations orientation)
{
    if (orientation == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    image = image.mirrored(orientation.testFlag(QImageIOHandler::TransformationMirror),
                           orientation.testFlag(QImageIOHandler::TransformationFlip));
    if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

ReducedImage loadJpeg(const QByteArray& bytes, int maxSide, ImageBudget& budget)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize stored = reader.size();
    if (!stored.isValid())
        return refused(ImageRefusal::unreadable);
    if (!plausible(stored.width(), stored.height()))
        return refused(ImageRefusal::tooLarge);
    // The reader only looks at the header here, for the orientation.
    const QImageIOHandler::Transformations orientation = reader.transformation();
    // libjpeg's own memory, then the upright copy of its output, which is at most twice
    // the reduced size each way, and the reduced one.
    const std::optional<qint64> decoder = jpegDecoderBytes(bytes, maxSide);
    const QSize target = fitted(stored, maxSide);
    const qint64 copies = pixels(target) * 4 * (target == stored ? 2 : 5);
    if (!decoder)
        return refused(ImageRefusal::unreadable);
    const std::optional<ImageBudget::Reservation> held = budget.reserve(*decoder + bytes.size() + copies);
    if (!held)
        return refused(ImageRefusal::tooLarge);
    const std::optional<QImage> image = decodeJpeg(bytes, maxSide, budget.total());
    if (!image)
        return refused(ImageRefusal::unreadable);
    return read(reduced(upright(*image, orientation), maxSide));
}

void limitQtDecoders()
{
    // The limit is one for the whole process: set once, never changed while decoding.
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(int(ImageBudget::shared().total() / (1024 * 1024))); });
}

ReducedImage loadWithQt(QIODevice& file, int maxSide, ImageBudget& budget)
{
    limitQtDecoders();
    QBuffer svg;
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format == "svg" || format == "svgz") {
        // Telling the format only peeked at the file.
        file.seek(0);
        const std::variant<QByteArray, ImageRefusal> text =
            boundedSvg(file, format == "svgz", kMaxSvgBytes, kMaxSvgElements);
        if (const ImageRefusal* refusal = std::get_if<ImageRefusal>(&text))
            return refused(*refusal);
        svg.setData(std::get<QByteArray>(text));
        svg.open(QIODevice::ReadOnly);
        reader.setDevice(&svg);
        reader.setFormat("svg");
        reader.setDecideFormatFromContent(false);
    }
    reader.setAutoTransform(true);

    // The scaled size is in stored orientation; the rotation comes after it.
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (!plausible(stored.width(), stored.height()))
            return refused(ImageRefusal::tooLarge);
        reader.setScaledSize(fitted(stored, maxSide));
    }
    // Some plug-ins decode the whole picture before scaling it; one whose size is not
    // told beforehand decodes alone.
    const qint64 need = stored.isValid() ? (pixels(stored) + 2 * pixels(fitted(stored, maxSide))) * 4 + file.size()
                                         : budget.total();
    const std::optional<ImageBudget::Reservation> held = budget.reserve(std::min(need, budget.total()));
    if (!held)
        return refused(ImageRefusal::tooLarge);
    const QImage image = reader.read();
    if (image.isNull()) {
        // Qt's own limit refuses what would pass the budget.
        return refused(reader.error() != QImageReader::InvalidDataError && need > budget.total()
                           ? ImageRefusal::tooLarge
                           : ImageRefusal::unreadable);
    }
    // Formats that report no size up front were decoded whole.
    return read(reduced(image, maxSide));
}

} // namespace

qint64 heifDecodeBytes(const HeifDecodeSize& size, int sampleBytes, int maxSide)
{
    // The decoder's 4:2:0 frame of each coded picture and libheif's copy of it, the
    // picture put together, its interleaved RGB copy (3 bytes a pixel), and ours, reduced.
    // A 4:2:0 picture holds one and a half samples a pixel: counted in half bytes.
    const qint64 halfBytes = 3 * sampleBytes;
    const QSize target = fitted(size.image, maxSide);
    return (pixels(size.largestCoded) + size.auxiliaryPixels) * halfBytes + pixels(size.image) * (halfBytes + 6) / 2
           + pixels(target) * 4;
}

qint64 heifPlanarDecodeBytes(const HeifDecodeSize& size, int sampleBytes, int maxSide)
{
    // The decoder's frame of each coded picture and libheif's copy of it, the picture put
    // together from a grid, a turned copy of it, and ours, reduced, with its row sums.
    const qint64 halfBytes = 3 * sampleBytes;
    const QSize target = fitted(size.image, maxSide);
    const qint64 puttingTogether = size.largestCoded != size.image ? 2 : 1;
    return (pixels(size.largestCoded) + size.auxiliaryPixels) * halfBytes
           + pixels(size.image) * halfBytes * puttingTogether / 2 + pixels(target) * 4 + qint64(target.width()) * 32;
}

std::optional<QImage> loadReducedImage(const QString& path, int maxSide, ImageBudget& budget)
{
    return readReducedImage(path, maxSide, budget).image;
}

ReducedImage readReducedImage(const QString& path, int maxSide, ImageBudget& budget)
{
    if (maxSide <= 0)
        return refused(ImageRefusal::unreadable);
    const std::unique_ptr<QFile> file = openOutsideFile(path);
    if (!file)
        return refused(ImageRefusal::unreadable);
    const QByteArray head = file->peek(64);
    if (!isHeif(head) && !isJpeg(head))
        return loadWithQt(*file, maxSide, budget);
    // Compressed photos are a fraction of their decoded size: a file larger than the
    // budget cannot be decoded within it.
    if (file->size() > budget.total())
        return refused(ImageRefusal::tooLarge);
    QByteArray bytes;
    {
        // The file is held while it is read; the decode then reserves it again with its
        // own peak, which only its headers tell.
        const std::optional<ImageBudget::Reservation> reading = budget.reserve(file->size());
        if (!reading)
            return refused(ImageRefusal::tooLarge);
        bytes = file->readAll();
        if (file->error() != QFileDevice::NoError)
            return refused(ImageRefusal::unreadable);
    }
    return isHeif(head) ? loadHeif(bytes, maxSide, budget) : loadJpeg(bytes, maxSide, budget);
}

} // namespace rodad
