#include "app/brand/AppIcon.h"

#include <QIconEngine>
#include <QImageReader>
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

QString appIconPicturePath(int side)
{
    return QStringLiteral(":/brand/AppIcon-%1.png").arg(side);
}

namespace {

// The pictures are read when the window system first asks for one, not when the icon is set.
class AppIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        pictures().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return pictures().pixmap(size, scale, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : kAppIconSides)
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine* clone() const override { return new AppIconEngine; }
    QString key() const override { return QStringLiteral("rodad-app-icon"); }

private:
    // An X11 window asks for every size as it is created. Read as PNG, never guessed: guessing
    // the format loads every image plugin Qt has, with their libraries, before the first frame.
    QIcon& pictures()
    {
        if (m_pictures.isNull()) {
            for (int side : kAppIconSides) {
                QImageReader reader(appIconPicturePath(side), "png");
                reader.setAutoDetectImageFormat(false);
                m_pictures.addPixmap(QPixmap::fromImage(reader.read()));
            }
        }
        return m_pictures;
    }

    QIcon m_pictures;
};

} // namespace

QIcon appIcon()
{
    return QIcon(new AppIconEngine);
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
