#pragma once

#include "engine/ImageLoader.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

namespace rodad {

// Photos are kept reduced, so that two dozen of them stay small in memory and in the PDF.
inline constexpr int kPhotoMaxSide = 1400;
inline constexpr int kPhotoJpegQuality = 78;
// Enough for a photo box of the report's preview at two device pixels per point.
inline constexpr int kPhotoThumbnailSide = 400;

// A photo attached to the report: only the reduced, encoded image and the file's name;
// the original file is never read again.
struct ReportPhoto {
    QUuid id;
    QByteArray imageData;   // JPEG (PNG only if this machine cannot encode JPEG)
    QSize pixelSize;
    QString name;           // last path component of the file it came from
    // A small copy for pictures on screen, made with the photo so that no view decodes
    // and scales the photo again; null when there is none.
    QImage thumbnail = {};

    // Decoded on every call; the report draws it once per page.
    QImage image() const;

    bool operator==(const ReportPhoto&) const = default;
};

// Reads, reduces and re-encodes one picture; none when the file cannot be read as one.
std::optional<ReportPhoto> makeReportPhoto(const QString& path);

// A picture made into a photo, or why it could not be.
struct ReportPhotoResult {
    ReportPhotoResult(std::optional<ReportPhoto> made = std::nullopt, ImageRefusal why = ImageRefusal::unreadable)
        : photo(std::move(made)), refusal(why)
    {
    }
    std::optional<ReportPhoto> photo;
    ImageRefusal refusal;  // meaningful only without a photo
};

// makeReportPhoto, telling a picture too large to decode from an unreadable one.
ReportPhotoResult readReportPhoto(const QString& path);

} // namespace rodad
