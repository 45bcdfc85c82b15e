#include "report/ReportPreview.h"

#include "report/PDFFile.h"
#include "report/ReportPages.h"

#include <QBuffer>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace rodad {

namespace {

// One scaled page: a picture of the page in the widget's device pixels.
class PreviewPageView final : public QWidget {
public:
    explicit PreviewPageView(QWidget* parent) : QWidget(parent)
    {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, qRound(0.18 * 255)));
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 3);
        setGraphicsEffect(shadow);
    }

    void draw(const ReportSheets& sheets, int index, double scale)
    {
        const QSizeF size(kPageWidth * scale, kPageHeight * scale);
        setFixedSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
        const qreal ratio = devicePixelRatioF();
        m_picture = QImage(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                           QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter painter(&m_picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Hard clip to the scaled page: nothing the page draws reaches past its frame.
        painter.setClipRect(QRectF(QPointF(0, 0), size));
        painter.scale(scale, scale);
        sheets.draw(painter, index);
        painter.end();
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

} // namespace

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    // Room for the pages' shadows, which the column would otherwise cut.
    column->setContentsMargins(8, 6, 8, 12);
    column->setSpacing(kPageSpacing);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ReportPreview::setDocument(const ReportDocument& source, double scale)
{
    m_scale = scale;
    // No photo on a page can be wider than the page itself.
    const int longestSide = int(std::ceil(kPageWidth * scale * devicePixelRatioF()));
    ReportDocument document = source;
    document.photos = previewPhotos(source.photos, longestSide);
    const ReportSheets sheets(document);
    const size_t count = size_t(sheets.count());
    auto* column = static_cast<QVBoxLayout*>(layout());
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
        static_cast<PreviewPageView*>(m_pageViews[i])->draw(sheets, int(i), scale);
    ++m_buildCount;
}

std::vector<ReportPhoto> ReportPreview::previewPhotos(const std::vector<ReportPhoto>& photos, int longestSide)
{
    QHash<QUuid, PreviewPhoto> kept;
    std::vector<ReportPhoto> reducedPhotos;
    reducedPhotos.reserve(photos.size());
    for (const ReportPhoto& photo : photos) {
        PreviewPhoto cached = m_photos.value(photo.id);
        if (cached.source != photo.imageData || cached.longestSide != longestSide) {
            QImage image = photo.image();
            if (image.width() > longestSide || image.height() > longestSide)
                image = image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // Stored uncompressed: decoding it again on every rebuild is a copy.
            QByteArray reduced;
            QBuffer buffer(&reduced);
            buffer.open(QIODevice::WriteOnly);
            image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
            cached = {photo.imageData, longestSide, reduced, image.size()};
        }
        ReportPhoto shown = photo;
        shown.imageData = cached.reduced;
        shown.pixelSize = cached.reducedSize;
        reducedPhotos.push_back(std::move(shown));
        kept.insert(photo.id, std::move(cached));
    }
    m_photos = std::move(kept);
    return reducedPhotos;
}

QSizeF ReportPreview::scaledPageSize() const
{
    return {kPageWidth * m_scale, kPageHeight * m_scale};
}

QImage ReportPreview::pageImage(int index) const
{
    if (index < 0 || index >= pageCount())
        return {};
    return static_cast<const PreviewPageView*>(m_pageViews[size_t(index)])->picture();
}

std::vector<QWidget*> ReportPreview::pageViews() const
{
    return m_pageViews;
}

} // namespace rodad
