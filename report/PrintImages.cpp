#include "report/PrintImages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {

// About 216 dots per inch on paper: sharp in print, a fraction of a full photo's bytes.
constexpr double kPixelsPerPoint = 3.0;

// The shop logo heads every page: reduced once, it is also one image in the file rather
// than one per page. One per thread: two reports drawn at once (the print thread's
// warm-up and an export) would otherwise take turns replacing it, page by page.
QImage reduced(const QImage& image, const QSize& wanted)
{
    thread_local qint64 lastKey = 0;
    thread_local QSize lastSize;
    thread_local QImage lastImage;
    if (image.cacheKey() != lastKey || wanted != lastSize) {
        lastImage = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        lastKey = image.cacheKey();
        lastSize = wanted;
    }
    return lastImage;
}

} // namespace

QRectF fittedRect(const QSizeF& imageSize, const QRectF& box, bool centred)
{
    if (imageSize.isEmpty() || box.isEmpty())
        return QRectF(box.topLeft(), QSizeF(0, 0));
    const double scale = std::min(box.width() / imageSize.width(), box.height() / imageSize.height());
    const QSizeF size(imageSize.width() * scale, imageSize.height() * scale);
    if (!centred)
        return QRectF(box.left(), box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
    return QRectF(box.left() + (box.width() - size.width()) / 2, box.top() + (box.height() - size.height()) / 2,
                  size.width(), size.height());
}

void drawPrintImage(QPainter& painter, const QImage& image, const QRectF& target)
{
    if (image.isNull() || target.isEmpty())
        return;
    // The tolerance keeps a rounding error in the fitted size from adding a pixel.
    const QSize wanted(std::max(1, int(std::ceil(target.width() * kPixelsPerPoint - 1e-6))),
                       std::max(1, int(std::ceil(target.height() * kPixelsPerPoint - 1e-6))));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image.width() > wanted.width() || image.height() > wanted.height())
        painter.drawImage(target, reduced(image, wanted));
    else
        painter.drawImage(target, image);
    painter.restore();
}

} // namespace rodad
