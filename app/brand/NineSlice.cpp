#include "app/brand/NineSlice.h"

#include <QPaintEngine>
#include <QPainter>

namespace rodad {

bool canDrawNineSlice(const QPainter& painter, const QRect& rect, int corner)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster
           && painter.transform().type() <= QTransform::TxTranslate && rect.width() > 2 * corner + 1
           && rect.height() > 2 * corner + 1;
}

void drawNineSlice(QPainter& painter, const QRect& rect, const NineSlice& slices)
{
    const int corner = slices.corner;
    const double ratio = slices.picture.devicePixelRatio();
    const auto piece = [&](const QRect& target, const QRectF& from) {
        painter.drawPixmap(QRectF(target), slices.picture,
                           QRectF(from.topLeft() * ratio, from.size() * ratio));
    };
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int middleWidth = rect.width() - 2 * corner;
    const int middleHeight = rect.height() - 2 * corner;
    const int left = rect.left();
    const int top = rect.top();
    const int right = left + corner + middleWidth;
    const int bottom = top + corner + middleHeight;
    const int far = corner + 1;
    piece(QRect(left, top, corner, corner), QRectF(0, 0, corner, corner));
    piece(QRect(right, top, corner, corner), QRectF(far, 0, corner, corner));
    piece(QRect(left, bottom, corner, corner), QRectF(0, far, corner, corner));
    piece(QRect(right, bottom, corner, corner), QRectF(far, far, corner, corner));
    piece(QRect(left + corner, top, middleWidth, corner), QRectF(corner, 0, 1, corner));
    piece(QRect(left + corner, bottom, middleWidth, corner), QRectF(corner, far, 1, corner));
    piece(QRect(left, top + corner, corner, middleHeight), QRectF(0, corner, corner, 1));
    piece(QRect(right, top + corner, corner, middleHeight), QRectF(far, corner, corner, 1));
    piece(QRect(left + corner, top + corner, middleWidth, middleHeight), QRectF(corner, corner, 1, 1));
    painter.restore();
}

} // namespace rodad
