#include "ReportFixture.h"
#include "ReportTestSupport.h"

#include "report/ReportPages.h"
#include "report/ReportPreview.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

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

TEST(ReportPagePreview, PagesLookAsThePDFWriterDrawsThem)
{
    const ReportDocument document = richDocument(8);
    ReportPreview preview;
    preview.setDocument(document);
    preview.setDocument(document);  // the second time from the photos kept at preview size
    ASSERT_EQ(preview.pageCount(), 6);
    for (int index = 0; index < preview.pageCount(); ++index) {
        const double difference = meanDifference(preview.pageImage(index), drawnDirectly(document, index, 0.72));
        // Text pages match exactly; photo pages differ only by the photos' resampling.
        EXPECT_LT(difference, index < 4 ? 0.01 : 2.0) << "page " << index + 1;
    }
    // A different page is far from it: the comparison can tell.
    EXPECT_GT(meanDifference(preview.pageImage(0), drawnDirectly(document, 1, 0.72)), 2.0);
}

} // namespace
