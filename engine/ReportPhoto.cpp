/*
 * Turns a picture file into a small encoded photo with a thumbnail, or a reason for refusal.
 * readReportPhoto does the work: it loads a reduced image, encodes it and builds the record, while
 * makeReportPhoto drops the reason.
 */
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
    // Empty bytes are the failure signal that readReportPhoto tests, so a failed write must not
    // return partly written data.
    return bytes;
}

} // namespace

QImage ReportPhoto::image() const
{
    return QImage::fromData(imageData);
}

std::optional<ReportPhoto> makeReportPhoto(const QString& path)
{
    return readReportPhoto(path).photo;
}

ReportPhotoResult readReportPhoto(const QString& path)
{
    const ReducedImage reducedImage = readReducedImage(path, kPhotoMaxSide);
    const std::optional<QImage>& image = reducedImage.image;
    if (!image)
        return ReportPhotoResult(std::nullopt, reducedImage.refusal);
    QByteArray data = encoded(*image, "jpeg", kPhotoJpegQuality);
    if (data.isEmpty())
        data = encoded(*image, "png", -1);
    if (data.isEmpty())
        return ReportPhotoResult();
    // The size is that of the reduced image, not of the file. The thumbnail keeps the proportions:
    // 1400 by 1050 becomes 400 by 300.
    return ReportPhotoResult(ReportPhoto{QUuid::createUuid(), data, image->size(), QFileInfo(path).fileName(),
                                         image->scaled(kPhotoThumbnailSide, kPhotoThumbnailSide,
                                                       Qt::KeepAspectRatio, Qt::SmoothTransformation)});
}

} // namespace rodad
