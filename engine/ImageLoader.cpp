#include "engine/ImageLoader.h"

#include "engine/HeifDecodeSize.h"
#include "engine/ImageBudget.h"
#include "engine/JpegDecoder.h"
#include "platform/FileText.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include <libheif/heif.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <mutex>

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
    X(heif_image_handle_get_chroma_bits_per_pixel)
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

std::optional<QImage> loadHeif(const QByteArray& bytes, int maxSide, ImageBudget& budget)
{
    const HeifLibrary* library = heif();
    if (!library)
        return std::nullopt;
    const HeifLibrary& h = *library;
    std::unique_ptr<heif_context, decltype(h.heif_context_free)> context(h.heif_context_alloc(), h.heif_context_free);
    if (!context)
        return std::nullopt;
    h.heif_context_set_maximum_image_size_limit(context.get(), kHeifSideLimit);
    if (h.heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr)
            .code
        != heif_error_Ok)
        return std::nullopt;

    heif_image_handle* rawHandle = nullptr;
    if (h.heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image_handle, decltype(h.heif_image_handle_release)> handle(rawHandle,
                                                                                   h.heif_image_handle_release);
    // The boxes only claim a size; the decoder allocates what the streams code.
    std::optional<HeifDecodeSize> decoded = heifDecodeSize(bytes);
    // What the boxes claim counts too, where it is more.
    const QSize claimed(h.heif_image_handle_get_width(handle.get()), h.heif_image_handle_get_height(handle.get()));
    if (decoded && qint64(claimed.width()) * claimed.height() > qint64(decoded->image.width()) * decoded->image.height())
        decoded->image = claimed;
    if (!decoded || !plausible(decoded->image.width(), decoded->image.height())
        || !plausible(decoded->largestCoded.width(), decoded->largestCoded.height())
        || heifDecodeBytes(*decoded, sampleBytes(h, handle.get()), maxSide) + bytes.size() > budget.total())
        return std::nullopt;
    const std::optional<ImageBudget::Reservation> held =
        budget.reserve(heifDecodeBytes(*decoded, sampleBytes(h, handle.get()), maxSide) + bytes.size());
    if (!held)
        return std::nullopt;

    // libheif applies the stored rotation and mirroring itself.
    heif_image* rawImage = nullptr;
    if (h.heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, decltype(h.heif_image_release)> image(rawImage, h.heif_image_release);

    int stride = 0;
    const uint8_t* pixels = h.heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int decodedWidth = h.heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = h.heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || decodedWidth <= 0 || decodedHeight <= 0)
        return std::nullopt;

    // libheif's own scaler is nearest-neighbour; Qt scales smoothly. The wrapper does not
    // own the pixels, so the result must be a copy either way.
    const QImage wrapped(pixels, decodedWidth, decodedHeight, stride, QImage::Format_RGB888);
    const QSize decodedTarget = fitted(wrapped.size(), maxSide);
    QImage result = decodedTarget == wrapped.size()
                        ? wrapped.convertToFormat(QImage::Format_RGBX8888)
                        : wrapped.scaled(decodedTarget, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGBX8888);
    if (result.isNull())
        return std::nullopt;
    return result;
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

std::optional<QImage> loadJpeg(const QByteArray& bytes, int maxSide, ImageBudget& budget)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize stored = reader.size();
    if (!stored.isValid() || !plausible(stored.width(), stored.height()))
        return std::nullopt;
    // The reader only looks at the header here, for the orientation.
    const QImageIOHandler::Transformations orientation = reader.transformation();
    // libjpeg's own memory, then the upright copy of its output, which is at most twice
    // the reduced size each way, and the reduced one.
    const std::optional<qint64> decoder = jpegDecoderBytes(bytes, maxSide);
    const QSize target = fitted(stored, maxSide);
    const qint64 copies = pixels(target) * 4 * (target == stored ? 2 : 5);
    if (!decoder)
        return std::nullopt;
    const std::optional<ImageBudget::Reservation> held = budget.reserve(*decoder + bytes.size() + copies);
    if (!held)
        return std::nullopt;
    const std::optional<QImage> image = decodeJpeg(bytes, maxSide, budget.total());
    if (!image)
        return std::nullopt;
    return reduced(upright(*image, orientation), maxSide);
}

void limitQtDecoders()
{
    // The limit is one for the whole process: set once, never changed while decoding.
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(int(ImageBudget::shared().total() / (1024 * 1024))); });
}

std::optional<QImage> loadWithQt(QIODevice& file, int maxSide, ImageBudget& budget)
{
    limitQtDecoders();
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);

    // The scaled size is in stored orientation; the rotation comes after it.
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (!plausible(stored.width(), stored.height()))
            return std::nullopt;
        reader.setScaledSize(fitted(stored, maxSide));
    }
    // Some plug-ins decode the whole picture before scaling it; one whose size is not
    // told beforehand decodes alone.
    const qint64 need = stored.isValid() ? (pixels(stored) + 2 * pixels(fitted(stored, maxSide))) * 4 + file.size()
                                         : budget.total();
    const std::optional<ImageBudget::Reservation> held = budget.reserve(std::min(need, budget.total()));
    if (!held)
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Formats that report no size up front were decoded whole.
    return reduced(image, maxSide);
}

} // namespace

qint64 heifDecodeBytes(const HeifDecodeSize& size, int sampleBytes, int maxSide)
{
    // The decoder's 4:2:0 frame of each coded picture and libheif's copy of it, the
    // picture put together, its interleaved RGB copy (3 bytes a pixel), and ours, reduced.
    const qint64 planes = 3 * sampleBytes / 2;
    const QSize target = fitted(size.image, maxSide);
    return (pixels(size.largestCoded) + size.auxiliaryPixels) * planes * 2 + pixels(size.image) * (planes + 3)
           + pixels(target) * 4;
}

std::optional<QImage> loadReducedImage(const QString& path, int maxSide, ImageBudget& budget)
{
    if (maxSide <= 0)
        return std::nullopt;
    const std::unique_ptr<QFile> file = openOutsideFile(path);
    if (!file)
        return std::nullopt;
    const QByteArray head = file->peek(64);
    if (!isHeif(head) && !isJpeg(head))
        return loadWithQt(*file, maxSide, budget);
    // Compressed photos are a fraction of their decoded size: a file larger than the
    // budget cannot be decoded within it.
    if (file->size() > budget.total())
        return std::nullopt;
    QByteArray bytes;
    {
        // The file is held while it is read; the decode then reserves it again with its
        // own peak, which only its headers tell.
        const std::optional<ImageBudget::Reservation> reading = budget.reserve(file->size());
        if (!reading)
            return std::nullopt;
        bytes = file->readAll();
        if (file->error() != QFileDevice::NoError)
            return std::nullopt;
    }
    return isHeif(head) ? loadHeif(bytes, maxSide, budget) : loadJpeg(bytes, maxSide, budget);
}

} // namespace rodad
