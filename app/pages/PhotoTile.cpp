#include "app/pages/PhotoTile.h"

#include "app/brand/Typography.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCache>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace rodad {

namespace {

constexpr int kThumbnailSide = 480;

// Photos never change once attached, so each is decoded small once and kept by its id;
// a page built again draws at once.
QImage thumbnail(const ReportPhoto& photo)
{
    static QCache<QUuid, QImage> cache(64 * 1024);   // kilobytes
    if (const QImage* kept = cache.object(photo.id))
        return *kept;
    QByteArray data = photo.imageData;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize full = reader.size().isValid() ? reader.size() : photo.pixelSize;
    if (full.isValid() && std::max(full.width(), full.height()) > kThumbnailSide)
        reader.setScaledSize(full.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    cache.insert(photo.id, new QImage(image), static_cast<int>(image.sizeInBytes() / 1024) + 1);
    return image;
}

// White cross on a dark translucent disc, drawn over any photo.
class RemoveButton final : public QAbstractButton {
public:
    explicit RemoveButton(QWidget* parent) : QAbstractButton(parent)
    {
        const int side = static_cast<int>(std::round(stylePoints(TextStyle::title3) * 1.2));
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Togli la foto"));
        setAccessibleName(QStringLiteral("Togli la foto"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, isDown() ? 200 : 140));
        painter.drawEllipse(disc);
        const double arm = disc.width() * 0.17;
        const QPointF centre = disc.center();
        painter.setPen(QPen(Qt::white, disc.width() * 0.11, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
        painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    }
};

} // namespace

PhotoTile::PhotoTile(const ReportPhoto& photo, QWidget* parent)
    : QWidget(parent), m_id(photo.id), m_thumbnail(thumbnail(photo)), m_remove(new RemoveButton(this))
{
    setObjectName(QStringLiteral("photoTile"));
    setAccessibleName(photo.name);
    setToolTip(photo.name);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(40);
    m_remove->setObjectName(QStringLiteral("removePhoto"));
    connect(m_remove, &QAbstractButton::clicked, this, [this] { emit removeRequested(m_id); });
}

void PhotoTile::resizeEvent(QResizeEvent*)
{
    m_remove->move(width() - m_remove->width() - 5, 5);
}

void PhotoTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), shownPixmap());
}

// The photo as the tile shows it, cut and scaled once for each size and kept: pages are
// built again on every visit, and a paint only copies pixels.
QPixmap PhotoTile::shownPixmap() const
{
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("rodad/photoTile/%1/%2x%3@%4")
                            .arg(m_id.toString())
                            .arg(width())
                            .arg(height())
                            .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(clip);
    if (m_thumbnail.isNull()) {
        painter.fillRect(rect(), palette().color(QPalette::Mid));
    } else {
        // Scaled to fill: the middle of the photo, cut to the cell.
        const QSizeF cell = size();
        const QSizeF image = m_thumbnail.size();
        const double scale = std::max(cell.width() / image.width(), cell.height() / image.height());
        const QSizeF shown(cell.width() / scale, cell.height() / scale);
        const QRectF source(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2),
                            shown);
        painter.drawImage(QRectF(rect()), m_thumbnail, source);
    }
    painter.end();
    // The stand-in of an unreadable photo follows the palette.
    if (!m_thumbnail.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace rodad
