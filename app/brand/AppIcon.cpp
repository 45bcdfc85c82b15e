#include "app/brand/AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace rodad {

namespace {
QSvgRenderer& iconRenderer()
{
    static QSvgRenderer renderer(QStringLiteral(":/brand/AppIcon.svg"));
    return renderer;
}
} // namespace

void paintAppIcon(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    iconRenderer().render(&painter, rect);
    painter.restore();
}

QIcon appIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintAppIcon(painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

AppIconView::AppIconView(int side, QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
}

void AppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAppIcon(painter, rect());
}

} // namespace rodad
