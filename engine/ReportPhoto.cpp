#include "engine/ReportPhoto.h"

#include "engine/ImageLoader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace rodad {

namespace {

QByteArray encoded(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

QImage ReportPhoto::image() const
{
    return QImage::fromData(imageData);
}

std::optional<ReportPhoto> makeReportPhoto(const QString& path)
{
    const std::optional<QImage> image = loadReducedImage(path, kPhotoMaxSide);
    if (!image)
        return std::nullopt;
    QByteArray data = encoded(*image, "jpeg", kPhotoJpegQuality);
    if (data.isEmpty())
        data = encoded(*image, "png", -1);
    if (data.isEmpty())
        return std::nullopt;
    return ReportPhoto{QUuid::createUuid(), data, image->size(), QFileInfo(path).fileName(),
                       image->scaled(kPhotoThumbnailSide, kPhotoThumbnailSide, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation)};
}

} // namespace rodad
