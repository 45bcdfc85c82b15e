#include "ReportFixture.h"
#include "ReportTestSupport.h"

#include "report/ReportPages.h"
#include "report/ReportPreview.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace rodad;

namespace {

// The page as the PDF writer draws it, at the preview's scale, in one-pixel units.
QImage drawnDirectly(const ReportDocument& document, int index, double scale)
{
    const ReportSheets sheets(document);
    QImage image(int(std::ceil(595.28 * scale)), int(std::ceil(841.89 * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipRect(QRectF(0, 0, 595.28 * scale, 841.89 * scale));
    painter.scale(scale, scale);
    sheets.draw(painter, index);
    return image;
}

// Mean difference per channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    if (left.size() != right.size())
        return 255;
    double total = 0;
    for (int y = 0; y < left.height(); ++y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const QRgb* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            total += std::abs(qRed(l[x]) - qRed(r[x])) + std::abs(qGreen(l[x]) - qGreen(r[x]))
                     + std::abs(qBlue(l[x]) - qBlue(r[x]));
    }
    return total / (3.0 * left.width() * left.height());
}

TEST(ReportPagePreview, ShowsOnePageViewPerPlanEntryAtScaleWith18PointsBetween)
{
    for (int photos : {0, 6, 7, 13}) {
        const ReportDocument document = richDocument(photos);
        ReportPreview preview;
        preview.setDocument(document);
        preview.adjustSize();
        const size_t planned = size_t(ReportSheets(document).count());
        ASSERT_EQ(size_t(preview.pageCount()), planned) << photos << " photos";
        EXPECT_NEAR(preview.scaledPageSize().width(), 428.6016, 1e-9);
        EXPECT_NEAR(preview.scaledPageSize().height(), 606.1608, 1e-9);
        const std::vector<QWidget*> views = preview.pageViews();
        for (size_t i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i]->size(), QSize(429, 607));
            if (i > 0) {
                EXPECT_EQ(views[i]->y() - views[i - 1]->y(), 607 + 18) << i;
            }
            EXPECT_EQ(views[i]->x(), views[0]->x());
        }
    }
}

TEST(ReportPagePreview, RebuildingFollowsTheDocument)
{
    ReportPreview preview;
    preview.setDocument(richDocument(13));
    ASSERT_EQ(preview.pageCount(), 7);
    preview.setDocument(richDocument(2));
    EXPECT_EQ(preview.pageCount(), 5);
    EXPECT_EQ(preview.pageViews().size(), 5u);
    EXPECT_EQ(preview.buildCount(), 2);
}

// The document with each photo's thumbnail made as the photo intake makes it, and the same
// without thumbnails, which the page draws from the full photos.
std::pair<ReportDocument, ReportDocument> withAndWithoutThumbnails(int photos)
{
    ReportDocument with = richDocument(photos);
    ReportDocument without = with;
    for (ReportPhoto& photo : with.photos)
        photo.thumbnail = photo.image().scaled(kPhotoThumbnailSide, kPhotoThumbnailSide, Qt::KeepAspectRatio,
                                               Qt::SmoothTransformation);
    return {with, without};
}

TEST(ReportPagePreview, PagesLookAsThePDFWriterDrawsThem)
{
    const auto [document, fullPhotos] = withAndWithoutThumbnails(8);
    ReportPreview preview;
    preview.setDocument(document);
    ASSERT_EQ(preview.pageCount(), 6);
    for (int index = 0; index < preview.pageCount(); ++index) {
        const double difference = meanDifference(preview.pageImage(index), drawnDirectly(fullPhotos, index, 0.72));
        // Text pages match exactly; photo pages, drawn from the thumbnails, differ only by
        // the photos' resampling.
        EXPECT_LT(difference, index < 4 ? 0.01 : 2.0) << "page " << index + 1;
    }
    // A different page is far from it: the comparison can tell.
    EXPECT_GT(meanDifference(preview.pageImage(0), drawnDirectly(document, 1, 0.72)), 2.0);
}

TEST(ReportPagePreview, OnScreenPhotosComeFromTheirThumbnails)
{
    auto [document, fullPhotos] = withAndWithoutThumbnails(2);
    const int photoPage = ReportSheets(document).count() - 1;
    // A thumbnail that is not the photo shows where the page takes its pixels from.
    for (ReportPhoto& photo : document.photos)
        photo.thumbnail.fill(Qt::red);
    EXPECT_GT(meanDifference(drawnDirectly(document, photoPage, 0.72), drawnDirectly(fullPhotos, photoPage, 0.72)), 5.0);
    // A box larger than the thumbnail has pixels for takes the photo itself.
    EXPECT_LT(meanDifference(drawnDirectly(document, photoPage, 2.0), drawnDirectly(fullPhotos, photoPage, 2.0)), 0.01);
}

TEST(ReportPagePreview, ADocumentIsDrawnOnceWhicheverPreviewShowsIt)
{
    const ReportDocument document = richDocument(3);
    ReportDocument changed = document;
    changed.reference = QStringLiteral("Permuta 4471");
    const int drawn = ReportPreview::drawnDocuments();
    ReportPreview first;
    first.setDocument(document);
    EXPECT_EQ(ReportPreview::drawnDocuments(), drawn + 1);
    // The report page opened again: the same document, nothing drawn.
    ReportPreview second;
    second.setDocument(document);
    EXPECT_EQ(ReportPreview::drawnDocuments(), drawn + 1);
    ASSERT_EQ(second.pageCount(), first.pageCount());
    for (int index = 0; index < second.pageCount(); ++index)
        EXPECT_EQ(second.pageImage(index), first.pageImage(index)) << index;
    EXPECT_EQ(second.buildCount(), 1);
    // Any change is drawn anew, and shows.
    second.setDocument(changed);
    EXPECT_EQ(ReportPreview::drawnDocuments(), drawn + 2);
    EXPECT_GT(meanDifference(second.pageImage(0), first.pageImage(0)), 0.0);
    EXPECT_LT(meanDifference(second.pageImage(0), drawnDirectly(changed, 0, 0.72)), 0.01);
    // Another scale is another drawing too.
    second.setDocument(changed, 0.5);
    EXPECT_EQ(ReportPreview::drawnDocuments(), drawn + 3);
    EXPECT_EQ(second.pageImage(0).size(), drawnDirectly(changed, 0, 0.5).size());
}

TEST(ReportPagePreview, EachPageCastsASoftShadowBelowIt)
{
    ReportPreview preview;
    preview.setDocument(richDocument(0));
    preview.adjustSize();
    QImage shown(preview.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    // On white, without the window's own background.
    preview.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto darkness = [&shown](int x, int y) { return 255 - qGray(shown.pixel(x, y)); };
    for (const QWidget* view : preview.pageViews()) {
        const QRect page = view->geometry();
        const int x = page.center().x();
        // Below the page's lower edge the shadow shows; above its upper edge barely.
        EXPECT_GT(darkness(x, page.bottom() + 3), 12) << page.y();
        EXPECT_GT(darkness(x, page.bottom() + 3), darkness(x, page.top() - 3) + 8) << page.y();
        // It fades out: nothing left 11 points below the page.
        EXPECT_LT(darkness(x, page.bottom() + 11), 4) << page.y();
    }
    EXPECT_LE(darkness(0, 0), 1);
}

} // namespace
