/*
 * Acts as a page for tests: painting on it fills lists instead of producing pixels. A QPainter
 * opened on the recorder gets the private engine from paintEngine(); the engine's draw callbacks
 * map what arrives through the painter's transform, cut it to the clip and append it to texts,
 * images or shapes. The engine refers back to the recorder that owns it and reads pen, brush,
 * transform and clip from the live painter at each call. lines() and inkBounds() then condense the
 * lists for assertions. Nothing here empties the lists, so a second painting on the same recorder
 * adds to the first.
 */
#include "PaintRecorder.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextItem>

#include <cmath>

namespace {

class RecordingEngine final : public QPaintEngine {
public:
    // With AllFeatures claimed, QPainter does not emulate transforms or gradients, so calls arrive
    // in logical coordinates and the callbacks must apply the transform themselves.
    explicit RecordingEngine(PaintRecorder& recorder) : QPaintEngine(QPaintEngine::AllFeatures), m_recorder(recorder) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // State changes need no copy here, because the draw callbacks ask painter() for the current
    // state.
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QTransform transform = painter()->transform();
        // The point is on the baseline, so the box starts one ascent above it: baseline 100,
        // ascent 9 and descent 3 give 91 to 103 before the transform.
        const QRectF box = transform.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        const QRectF shown = visible(box);
        if (shown.isEmpty())
            return;
        // Isolate marks draw nothing; what is recorded is the text shown.
        QString text = item.text();
        text.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
        // The width stored is that of the whole box, not of the clipped part, because lines() uses
        // it to find where the next piece should start.
        m_recorder.texts.push_back({text, transform.map(p), box.width(), item.font(), painter()->pen().color(), shown});
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        m_recorder.images.push_back({visible(painter()->transform().mapRect(r)), image.size()});
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF&) override
    {
        m_recorder.images.push_back({visible(painter()->transform().mapRect(r)), pixmap.size()});
    }
    void drawPath(const QPainterPath& path) override { shape(path.boundingRect()); }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            shape(rects[i]);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        shape(polygon.boundingRect());
    }

private:
    QRectF visible(const QRectF& pageRect) const
    {
        if (!painter()->hasClipping())
            return pageRect;
        // The clip is in logical coordinates and needs the same mapping as the shape. Its bounding
        // rectangle is used, so under a clip that is not rectangular the result can be larger than
        // what shows.
        return pageRect & painter()->transform().mapRect(painter()->clipBoundingRect());
    }
    void shape(const QRectF& rect)
    {
        const QBrush brush = painter()->brush();
        m_recorder.shapes.push_back({visible(painter()->transform().mapRect(rect)),
                                     brush.style() == Qt::SolidPattern ? brush.color() : QColor()});
    }
    PaintRecorder& m_recorder;
};

} // namespace

PaintRecorder::PaintRecorder() : m_engine(std::make_unique<RecordingEngine>(*this)) {}

PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const
{
    return m_engine.get();
}

int PaintRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        // A4 at 72 dpi is 595.28 by 841.89 points; both are rounded up, since metrics are whole
        // numbers.
        return 596;
    case PdmHeight:
        return 842;
    case PdmWidthMM:
        return 210;
    case PdmHeightMM:
        return 297;
    default:
        return PointMetricsDevice::metric(metric);
    }
}

QStringList PaintRecorder::lines() const
{
    QStringList result;
    const Text* previous = nullptr;
    for (const Text& text : texts) {
        // A piece continues the line if it starts where the previous one ended: after x 40 and
        // width 30, a start at 70.6 joins and one at 71.5 opens a new line.
        const bool continues = previous && std::abs(text.baseline.y() - previous->baseline.y()) < 0.5
                               && std::abs(text.baseline.x() - (previous->baseline.x() + previous->width)) < 1.0;
        if (continues)
            result.back() += text.text;
        else
            result << text.text;
        previous = &text;
    }
    // Trimming waits until the pieces are joined, so that spaces between them survive.
    for (QString& line : result)
        line = line.trimmed();
    return result;
}

QRectF PaintRecorder::inkBounds() const
{
    QRectF bounds;
    // Uniting with a null rectangle changes nothing, so the first box sets the bounds and an empty
    // recorder gives a null rectangle.
    for (const Text& text : texts)
        bounds |= text.box;
    for (const Image& image : images)
        bounds |= image.target;
    // White fills are paper (the page itself, the lock on its badge), not ink.
    for (const Shape& shape : shapes) {
        // Shapes without a solid brush carry an invalid colour, which differs from white, so they
        // count as ink.
        if (shape.colour != QColor(Qt::white))
            bounds |= shape.bounds;
    }
    return bounds;
}
