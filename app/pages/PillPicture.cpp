/*
 * Draws a status pill into a pixmap and keeps it in QPixmapCache, drawing it again if the cache
 * has dropped it.
 */
#include "app/pages/PillPicture.h"

#include "app/components/StatusPill.h"
#include "app/components/StatusStyle.h"

#include <QPixmapCache>

namespace rodad {

QPixmap pillPicture(RodadStatus status, const QString& text, const QColor& background, qreal pixelRatio)
{
    // The text goes in last, so a "%1" inside it is not taken for a place to fill.
    const QString key = QStringLiteral("rodad-pill:%1:%2:%3:%4:%5")
                            .arg(static_cast<int>(status))
                            .arg(statusColor(status).rgba())
                            .arg(background.rgba())
                            .arg(pixelRatio)
                            .arg(text);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    StatusPill pill(status, text);
    pill.resize(pill.sizeHint());
    picture = QPixmap(pill.size() * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    // On its background, so that the letters are smoothed as on the screen.
    picture.fill(background);
    // Empty flags leave out the widget's window background, which would cover the fill.
    pill.render(&picture, QPoint(), QRegion(), {});
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace rodad
