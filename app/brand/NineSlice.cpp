/*
 * Draws shapes of any larger size by copying pieces of a small cached picture: ends and corners at
 * their own size, one-point middles stretched. Callers test a rectangle with the canDraw functions
 * first, since the draw functions do not check for room themselves. Pictures come from a shared
 * cache whose key alone decides which one is returned.
 */
#include "app/brand/NineSlice.h"

#include <QHash>
#include <QPaintEngine>
#include <QPainter>

namespace rodad {

namespace {

// Stretched pieces copy whole pixels only on a raster painter that merely moves.
bool copiesWholePixels(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    // A widget's device pixel ratio is not part of this transform, so high-density screens still
    // qualify.
    return engine && engine->type() == QPaintEngine::Raster && painter.transform().type() <= QTransform::TxTranslate;
}

// Draws the part `from` of the picture (in points) over `target`, without smoothing.
class PieceCopier {
public:
    PieceCopier(QPainter& painter, const QPixmap& picture) : m_painter(painter), m_picture(picture)
    {
        m_painter.save();
        // Smoothing would blend neighbouring columns into a stretched one-point strip.
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    ~PieceCopier() { m_painter.restore(); }
    PieceCopier(const PieceCopier&) = delete;
    PieceCopier& operator=(const PieceCopier&) = delete;

    void operator()(const QRect& target, const QRectF& from) const
    {
        const double ratio = m_picture.devicePixelRatio();
        // The source rectangle is counted in the picture's pixels, the target in points: at ratio
        // 2, a piece at x = 5 and 1 wide is read from x = 10, 2 wide.
        m_painter.drawPixmap(QRectF(target), m_picture, QRectF(from.topLeft() * ratio, from.size() * ratio));
    }

private:
    QPainter& m_painter;
    const QPixmap& m_picture;
};

} // namespace

bool canDrawNineSlice(const QPainter& painter, const QRect& rect, int corner)
{
    // Strictly greater leaves a middle of at least two points: with a corner of 6, the smallest
    // side is 14.
    return copiesWholePixels(painter) && rect.width() > 2 * corner + 1 && rect.height() > 2 * corner + 1;
}

bool canDrawThreeSlice(const QPainter& painter, const QRect& rect, const ThreeSlice& slices)
{
    const bool across = slices.orientation == Qt::Horizontal;
    const int length = across ? rect.width() : rect.height();
    const int thickness = across ? rect.height() : rect.width();
    return copiesWholePixels(painter) && length > slices.start + slices.end && thickness > 0;
}

void drawThreeSlice(QPainter& painter, const QRect& rect, const ThreeSlice& slices)
{
    const PieceCopier piece(painter, slices.picture);
    // Laid out along x; a vertical picture swaps the axes of every piece.
    const bool across = slices.orientation == Qt::Horizontal;
    // Swapping the axes twice gives the original back, so the same function turns the rectangle
    // into the x layout and its pieces back again.
    const auto place = [across](const QRect& r) { return across ? r : QRect(r.y(), r.x(), r.height(), r.width()); };
    const auto from = [across](const QRectF& r) { return across ? r : QRectF(r.y(), r.x(), r.height(), r.width()); };
    const QRect along = place(rect);
    const int thickness = along.height();
    // For a length of 100 with start 10 and end 12, the middle is 78 wide; the end piece lands at
    // offset 88 and is read from column 11, just past the single middle column.
    const int middle = along.width() - slices.start - slices.end;
    piece(place(QRect(along.left(), along.top(), slices.start, thickness)), from(QRectF(0, 0, slices.start, thickness)));
    piece(place(QRect(along.left() + slices.start, along.top(), middle, thickness)),
          from(QRectF(slices.start, 0, 1, thickness)));
    piece(place(QRect(along.left() + slices.start + middle, along.top(), slices.end, thickness)),
          from(QRectF(slices.start + 1, 0, slices.end, thickness)));
}

void drawNineSlice(QPainter& painter, const QRect& rect, const NineSlice& slices)
{
    const int corner = slices.corner;
    const PieceCopier piece(painter, slices.picture);
    const int middleWidth = rect.width() - 2 * corner;
    const int middleHeight = rect.height() - 2 * corner;
    const int left = rect.left();
    const int top = rect.top();
    // Summed by hand because QRect::right() is left + width - 1, which would shift the right
    // corners by one point.
    const int right = left + corner + middleWidth;
    const int bottom = top + corner + middleHeight;
    // In the picture, the far corners begin after the near corner and the one-point middle.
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
}

QPixmap cachedPicture(const QByteArray& key, const QSize& size, double ratio,
                      const std::function<void(QPainter&)>& draw)
{
    static QHash<QByteArray, QPixmap> pictures;
    auto found = pictures.constFind(key);
    // A hit ignores size, ratio and draw, so anything that changes the look has to be in the key.
    if (found != pictures.cend())
        return *found;
    // The whole cache is dropped at once when a new picture is needed and 129 are held. Pictures
    // handed out earlier stay valid, because QPixmap shares its data by reference count.
    if (pictures.size() > 128)
        pictures.clear();
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap holds undefined pixels, so it is cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter small(&picture);
    draw(small);
    // Painting has to end before the pixmap is copied into the cache.
    small.end();
    return *pictures.insert(key, picture);
}

} // namespace rodad
