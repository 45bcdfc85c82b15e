/*
 * Draws named symbols in a chosen colour from two sources: a vector outline where one exists,
 * otherwise an SVG resource that is rasterised, tinted and cached. Pixmaps and icons both end in
 * paintSymbol, so the choice of source and the fitting are made in one place. An icon keeps just a
 * name and a colour and draws when Qt asks for it. The SVG renderers sit in a static table without
 * a lock, so calls must stay on one thread.
 */
#include "app/brand/Symbols.h"

#include "app/brand/SymbolPaths.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

namespace rodad {

namespace {

QString resourcePath(const QString& name)
{
    return QStringLiteral(":/symbols/%1.svg").arg(name);
}

// One renderer per drawing, kept for the life of the process (main thread only).
QSvgRenderer* renderer(const QString& name)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto found = cache.find(name);
    if (found == cache.end()) {
        std::shared_ptr<QSvgRenderer> loaded;
        if (QFile::exists(resourcePath(name))) {
            loaded = std::make_shared<QSvgRenderer>(resourcePath(name));
            if (!loaded->isValid())
                loaded.reset();
        }
        // A missing or invalid drawing is stored as a null entry, so later calls for that name get
        // nullptr without looking at the resource or parsing it again.
        found = cache.insert(name, loaded);
    }
    return found->get();
}

// Scales the natural size to the largest one of the same proportions that fits, then centres it: a
// 20 × 10 drawing in a 40 × 40 rect becomes 40 × 20, starting 10 below the top. An empty natural
// size has no proportions to keep and takes the whole rect.
QRectF fitted(const QSizeF& natural, const QRectF& rect)
{
    QSizeF size = natural.isEmpty() ? rect.size() : natural.scaled(rect.size(), Qt::KeepAspectRatio);
    return QRectF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                  size.height());
}

// Draws on demand at whatever size and pixel ratio the widget asks for.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor colour) : m_name(std::move(name)), m_colour(colour) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        paintSymbol(*painter, m_name, rect, colourFor(mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return symbolPixmap(m_name, size, colourFor(mode));
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // The size is divided here because symbolPixmap multiplies it by the ratio again: 48 at
        // scale 2 is passed on as 24 and gives a pixmap of 48 pixels.
        const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
        return symbolPixmap(m_name, logical, colourFor(mode), scale);
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(m_name, m_colour); }
    QString key() const override { return QStringLiteral("rodad-symbol"); }

private:
    QColor colourFor(QIcon::Mode mode) const
    {
        if (mode != QIcon::Disabled)
            return m_colour;
        // Scales the colour's own alpha rather than replacing it, so a translucent colour fades
        // further: 0.5 becomes 0.175.
        QColor faded = m_colour;
        faded.setAlphaF(m_colour.alphaF() * 0.35f);
        return faded;
    }

    QString m_name;
    QColor m_colour;
};

} // namespace

bool hasSymbol(const QString& name)
{
    return vectorSymbolPath(name).has_value() || renderer(name) != nullptr;
}

void paintSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour)
{
    // The outline goes first and needs no raster, so the cache below serves SVG drawings alone.
    if (const std::optional<QPainterPath> path = vectorSymbolPath(name)) {
        paintVectorSymbol(painter, *path, rect, colour);
        return;
    }
    QSvgRenderer* svg = renderer(name);
    if (!svg || rect.isEmpty())
        return;
    // Tint a raster of the drawing (the SVGs are single-colour shapes); the rasters are
    // cached, since lists repaint the same few symbols over and over.
    const QRectF target = fitted(svg->viewBoxF().size(), rect);
    // Rasterises at the device's pixel density, never below one pixel per unit, and rounds up so
    // that a fractional target still gets enough pixels: 10.2 wide at ratio 1 gives 11.
    const qreal ratio = painter.device() ? std::max<qreal>(1.0, painter.device()->devicePixelRatioF()) : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(target.width() * ratio)),
                       static_cast<int>(std::ceil(target.height() * ratio)));
    // The key holds what changes the pixels: name, pixel size and colour with its alpha. The ratio
    // can stay out because it is set on the local copy after the lookup.
    const QString key = QStringLiteral("rodad-symbol:%1:%2x%3:%4")
                            .arg(name)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(colour.rgba(), 8, 16);
    QPixmap tinted;
    if (!QPixmapCache::find(key, &tinted)) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter tint(&image);
        tint.setRenderHint(QPainter::Antialiasing);
        svg->render(&tint, QRectF(QPointF(0, 0), QSizeF(pixels)));
        // SourceIn keeps the alpha of what is already drawn and takes the colour from the fill, so
        // the shape and its soft edges survive while its own colour is lost.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(image.rect(), colour);
        // The painter must let go of the image before the image is moved into the pixmap.
        tint.end();
        tinted = QPixmap::fromImage(std::move(image));
        QPixmapCache::insert(key, tinted);
    }
    tinted.setDevicePixelRatio(ratio);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, tinted, QRectF(tinted.rect()));
    painter.restore();
}

QPixmap symbolPixmap(const QString& name, const QSize& size, const QColor& colour, qreal devicePixelRatio)
{
    // The size is in logical units; the pixmap gets size times ratio pixels, and setting the ratio
    // lets the painting below keep to logical coordinates.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintSymbol(painter, name, QRectF(QPointF(0, 0), QSizeF(size)), colour);
    return pixmap;
}

QIcon symbolIcon(const QString& name, const QColor& colour)
{
    // QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(name, colour));
}

} // namespace rodad
