/*
 * Shows the report's sheets as a column of page pictures with a soft shadow behind each.
 * setDocument renders the sheets into images, or takes them from a drawing shared by all previews,
 * then adds or removes page views to match and gives each its picture. The views only copy their
 * image, so repainting never lays out the report again. The preview itself paints the shadows,
 * which end up beneath the pages because a parent widget is painted before its children.
 */
#include "report/ReportPreview.h"

#include "app/brand/NineSlice.h"
#include "report/PDFFile.h"
#include "report/ReportPages.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace rodad {

namespace {

// The pages' shadow: 18 % black, blurred over about 8 points, 3 points down.
constexpr double kShadowAlpha = 0.18;
constexpr int kShadowBlur = 8;
constexpr int kShadowOffset = 3;

// One scaled page, copied from its drawing.
class PreviewPageView final : public QWidget {
public:
    // The page is drawn on white: nothing below it needs painting first.
    explicit PreviewPageView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // The size is in logical pixels, rounded up as in drawnPage so that no part of the picture is
    // cut. update() is needed because a new picture of the same size would not cause a repaint by
    // itself.
    void setPicture(const QImage& picture, const QSizeF& size)
    {
        setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        m_picture = picture;
        update();
    }

    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), m_picture);
    }

private:
    QImage m_picture;
};

// scale turns PDF points into logical pixels, and ratio turns those into the screen's physical
// pixels.
QImage drawnPage(const ReportSheets& sheets, int index, double scale, qreal ratio)
{
    const QSizeF size(kPageWidth * scale, kPageHeight * scale);
    // Rounded up to whole physical pixels: a width of 300.4 at ratio 1.5 is 450.6 and gets 451.
    QImage picture(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that the clip and the scale below work in logical
    // pixels.
    picture.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and the clipped page may not cover the last rounded-up
    // row and column.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Hard clip to the scaled page: nothing the page draws reaches past its frame.
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.scale(scale, scale);
    sheets.draw(painter, index);
    // The painter must let go of the picture before it is returned.
    painter.end();
    return picture;
}

// The last document drawn, for whichever preview shows it next: the report page is made
// anew at every visit, and the document rarely changes between two.
struct Drawing {
    // Empty until the first drawing; scale and ratio belong to the key, as the pages are pixels
    // made for exactly those values.
    std::optional<ReportDocument> document;
    double scale = 0;
    qreal ratio = 0;
    std::vector<QImage> pages;
    // How many times pages were really rendered; reuse leaves it unchanged.
    int count = 0;
};

// One instance for all previews and without a lock, so it belongs to the GUI thread like the
// widgets that use it.
Drawing& lastDrawing()
{
    static Drawing drawing;
    return drawing;
}

// Blurs the alpha of a premultiplied black picture with a Gaussian of the given deviation
// in pixels, across then down.
void blurAlpha(QImage& image, double deviation)
{
    // Beyond three deviations the Gaussian is close to nothing. A deviation of 4 gives a reach of
    // 12 and 25 weights.
    const int reach = int(std::ceil(3 * deviation));
    std::vector<double> weights(size_t(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += weights[size_t(i + reach)] = std::exp(-(i * i) / (2 * deviation * deviation));
    // The weights must add up to 1, or the blur would lighten or darken the shadow as a whole.
    for (double& weight : weights)
        weight /= sum;
    const int width = image.width();
    const int height = image.height();
    std::vector<double> alpha(size_t(width * height));
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y * width + x)] = qAlpha(line[x]);
    }
    // A two-dimensional Gaussian splits into one pass per axis, which costs two short sums per
    // pixel instead of a full square. Each pass writes to a separate buffer, because neighbours
    // still need the unblurred values.
    const auto pass = [&](bool across) {
        std::vector<double> out(alpha.size(), 0.0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double total = 0;
                for (int i = -reach; i <= reach; ++i) {
                    const int sx = across ? x + i : x;
                    const int sy = across ? y : y + i;
                    // Pixels outside the image count as transparent, so the shadow also fades
                    // towards the picture's edge.
                    if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                        total += weights[size_t(i + reach)] * alpha[size_t(sy * width + sx)];
                }
                out[size_t(y * width + x)] = total;
            }
        }
        alpha = std::move(out);
    };
    pass(true);
    pass(false);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Black stays 0 in every channel whatever the alpha, so the result is valid premultiplied
        // data without further scaling.
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(0, 0, 0, qBound(0, int(std::lround(alpha[size_t(y * width + x)])), 255));
    }
}

// A blurred rectangle cut in nine: the shadow of any page, drawn once per pixel ratio.
NineSlice pageShadow(qreal ratio)
{
    const int corner = 2 * kShadowBlur;
    // Corners of 16 and a side of 33 leave a single pixel in the middle to stretch.
    const int side = 2 * corner + 1;
    // The ratio is part of the key, so screens of different density do not share a picture.
    const QByteArray key = QByteArrayLiteral("preview.pageShadow.") + QByteArray::number(ratio);
    const QPixmap picture = cachedPicture(key, QSize(side, side), ratio,
                                          [ratio](QPainter& painter) {
        // This image is handled in physical pixels until the blur is done, which is why the
        // rectangle and the deviation are multiplied by the ratio. At ratio 1 the solid square
        // runs from 8 to 25.
        QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter solid(&image);
        const QRectF inner(kShadowBlur * ratio, kShadowBlur * ratio, (side - 2 * kShadowBlur) * ratio,
                           (side - 2 * kShadowBlur) * ratio);
        solid.fillRect(inner, QColor(0, 0, 0, qRound(kShadowAlpha * 255)));
        solid.end();
        blurAlpha(image, kShadowBlur * ratio / 2.0);
        image.setDevicePixelRatio(ratio);
        // Source replaces the target's pixels, alpha included, instead of blending with what is
        // there.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), image);
    });
    return {picture, corner};
}

} // namespace

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    // Room for the pages' shadows, which the column would otherwise cut.
    column->setContentsMargins(8, 6, 8, 12);
    column->setSpacing(kPageSpacing);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

int ReportPreview::drawnDocuments()
{
    return lastDrawing().count;
}

void ReportPreview::setDocument(const ReportDocument& document, double scale)
{
    // Must be set before the views get their pictures, as scaledPageSize reads it.
    m_scale = scale;
    const qreal ratio = devicePixelRatioF();
    Drawing& last = lastDrawing();
    // The empty check has to come first, since the last comparison dereferences the stored
    // document. That comparison covers the whole document, so it is left until the cheap ones have
    // passed.
    if (!last.document || last.scale != scale || last.ratio != ratio || !(*last.document == document)) {
        const ReportSheets sheets(document);
        std::vector<QImage> pages;
        for (int i = 0; i < sheets.count(); ++i)
            pages.push_back(drawnPage(sheets, i, scale, ratio));
        // The right side is complete before it is assigned, so last.count is still the old value
        // here.
        last = {document, scale, ratio, std::move(pages), last.count + 1};
    }
    const size_t count = last.pages.size();
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Existing views are reused and only the difference is made or deleted. Deleting a widget also
    // takes it out of the layout and its parent.
    while (m_pageViews.size() > count) {
        delete m_pageViews.back();
        m_pageViews.pop_back();
    }
    while (m_pageViews.size() < count) {
        auto* view = new PreviewPageView(this);
        column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
        m_pageViews.push_back(view);
    }
    for (size_t i = 0; i < count; ++i)
        static_cast<PreviewPageView*>(m_pageViews[i])->setPicture(last.pages[i], scaledPageSize());
    // Counts every call, even when the shared drawing was reused, unlike drawnDocuments().
    ++m_buildCount;
}

void ReportPreview::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const NineSlice shadow = pageShadow(devicePixelRatioF());
    for (const QWidget* view : m_pageViews) {
        // The shadow reaches 8 points past the sides, 5 above and 11 below the page (8 less or
        // plus the offset of 3), which stays inside the column's margins of 8, 6 and 12.
        const QRect area = view->geometry().adjusted(-kShadowBlur, -kShadowBlur, kShadowBlur, kShadowBlur)
                               .translated(0, kShadowOffset);
        // Shadows outside the area being repainted are skipped.
        if (!area.intersects(event->rect()))
            continue;
        if (canDrawNineSlice(painter, area, shadow.corner))
            drawNineSlice(painter, area, shadow);
    }
}

QSizeF ReportPreview::scaledPageSize() const
{
    return {kPageWidth * m_scale, kPageHeight * m_scale};
}

QImage ReportPreview::pageImage(int index) const
{
    // An index out of range gives a null image. The cast below holds because setDocument puts
    // nothing but PreviewPageView objects into the list.
    if (index < 0 || index >= pageCount())
        return {};
    return static_cast<const PreviewPageView*>(m_pageViews[size_t(index)])->picture();
}

std::vector<QWidget*> ReportPreview::pageViews() const
{
    // The preview keeps ownership: a later setDocument with fewer pages deletes the surplus views,
    // so these pointers should not be kept.
    return m_pageViews;
}

} // namespace rodad
