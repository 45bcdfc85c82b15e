#include "engine/ImageLoader.h"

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

// Peak memory of one decode, the decoder's own buffers included.
constexpr qint64 kDecodeBudgetBytes = 256LL * 1024 * 1024;
// libheif refuses wider or taller images while parsing.
constexpr int kHeifSideLimit = 32768;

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
    X(heif_image_get_width) X(heif_image_get_height)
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

std::optional<QImage> loadHeif(const QByteArray& bytes, int maxSide)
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
    const qint64 width = h.heif_image_handle_get_width(handle.get());
    const qint64 height = h.heif_image_handle_get_height(handle.get());
    // libheif decodes the whole picture: its 4:2:0 planes (1.5 bytes a pixel) and their
    // interleaved RGB copy (3); ours is reduced already.
    const QSize target = fitted(QSize(int(std::min<qint64>(width, kHeifSideLimit)),
                                      int(std::min<qint64>(height, kHeifSideLimit))),
                                maxSide);
    if (!plausible(width, height)
        || width * height * 9 / 2 + qint64(target.width()) * target.height() * 4 + bytes.size() > kDecodeBudgetBytes)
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

std::optional<QImage> loadJpeg(const QByteArray& bytes, int maxSide)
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
    const std::optional<QImage> image = decodeJpeg(bytes, maxSide, kDecodeBudgetBytes);
    if (!image)
        return std::nullopt;
    return reduced(upright(*image, orientation), maxSide);
}

void limitQtDecoders()
{
    // The limit is one for the whole process: set once, never changed while decoding.
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(int(kDecodeBudgetBytes / (1024 * 1024))); });
}

std::optional<QImage> loadWithQt(QIODevice& file, int maxSide)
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
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Formats that report no size up front were decoded whole.
    return reduced(image, maxSide);
}

} // namespace

std::optional<QImage> loadReducedImage(const QString& path, int maxSide)
{
    if (maxSide <= 0)
        return std::nullopt;
    const std::unique_ptr<QFile> file = openOutsideFile(path);
    if (!file)
        return std::nullopt;
    const QByteArray head = file->peek(64);
    if (!isHeif(head) && !isJpeg(head))
        return loadWithQt(*file, maxSide);
    // Compressed photos are a fraction of their decoded size: a file larger than the
    // budget cannot be decoded within it.
    if (file->size() > kDecodeBudgetBytes)
        return std::nullopt;
    const QByteArray bytes = file->readAll();
    if (file->error() != QFileDevice::NoError)
        return std::nullopt;
    return isHeif(head) ? loadHeif(bytes, maxSide) : loadJpeg(bytes, maxSide);
}

} // namespace rodad
