#include "report/PrintImages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {

// About 216 dots per inch on paper: sharp in print, a fraction of a full photo's bytes.
constexpr double kPixelsPerPoint = 3.0;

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
        painter.drawImage(target, image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        painter.drawImage(target, image);
    painter.restore();
}

} // namespace rodad
