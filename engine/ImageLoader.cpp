#include "engine/ImageLoader.h"

#include <QFile>
#include <QImageReader>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

namespace rodad {

namespace {

// Peak memory of one decode; a 48-megapixel photo decoded whole still fits.
constexpr int kAllocationLimitMegabytes = 256;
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

void ensureHeifInitialised()
{
    struct HeifLibrary {
        HeifLibrary() { heif_init(nullptr); }
        ~HeifLibrary() { heif_deinit(); }
    };
    static const HeifLibrary library;
}

bool isHeif(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(64);
    if (head.size() < 12)
        return false;
    const heif_filetype_result kind =
        heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()));
    return kind == heif_filetype_yes_supported || kind == heif_filetype_maybe;
}

std::optional<QImage> loadHeif(const QString& path, int maxSide)
{
    ensureHeifInitialised();
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), heif_context_free);
    if (!context)
        return std::nullopt;
    heif_context_set_maximum_image_size_limit(context.get(), kHeifSideLimit);
    if (heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code
        != heif_error_Ok)
        return std::nullopt;

    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                  heif_image_handle_release);
    if (!plausible(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get())))
        return std::nullopt;

    // libheif applies the stored rotation and mirroring itself.
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, heif_image_release);

    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return std::nullopt;

    // libheif's own scaler is nearest-neighbour; Qt scales smoothly. The wrapper does not
    // own the pixels, so the result must be a copy either way.
    const QImage wrapped(pixels, width, height, stride, QImage::Format_RGBX8888);
    const QSize target = fitted(wrapped.size(), maxSide);
    QImage result = target == wrapped.size()
                        ? wrapped.copy()
                        : wrapped.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.isNull())
        return std::nullopt;
    return result;
}

// A JPEG cut off inside its picture data decodes "successfully" with a grey remainder.
// The last scan must be followed by an end-of-image marker; neither marker can occur
// inside entropy-coded data, and an embedded thumbnail ends before the main scan starts.
bool isCutOffJpeg(const QString& path)
{
    constexpr qint64 kLargestChecked = 512LL * 1024 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestChecked)
        return false;
    const QByteArray bytes = file.readAll();
    const qsizetype lastScan = bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    const qsizetype lastEnd = bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
    return lastScan >= 0 && lastEnd < lastScan;
}

std::optional<QImage> loadWithQt(const QString& path, int maxSide)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMegabytes);

    // The scaled size is in stored orientation; the rotation comes after it.
    const QSize stored = reader.size();
    if (stored.isValid()) {
        if (!plausible(stored.width(), stored.height()))
            return std::nullopt;
        reader.setScaledSize(fitted(stored, maxSide));
    }
    const bool isJpeg = reader.format() == "jpeg";
    const QImage image = reader.read();
    if (image.isNull() || (isJpeg && isCutOffJpeg(path)))
        return std::nullopt;
    // Formats that report no size up front were decoded whole.
    return reduced(image, maxSide);
}

} // namespace

std::optional<QImage> loadReducedImage(const QString& path, int maxSide)
{
    if (maxSide <= 0)
        return std::nullopt;
    if (isHeif(path))
        return loadHeif(path, maxSide);
    return loadWithQt(path, maxSide);
}

} // namespace rodad
