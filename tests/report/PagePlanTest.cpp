/*
 * Checks how a report is split into pages and how the frame around each page is drawn. The first
 * test looks at the plan from reportPages, without drawing. The others draw single pages with
 * drawnPage and read the recorded texts, images and shapes: the footers, the logo's box, the photo
 * grid and the header of a shop with no details. Coordinates are points on an A4 page, with the
 * text starting 40 points from the left edge.
 */
#include "ReportFixture.h"

#include "report/ReportPages.h"
#include "report/ReportPalette.h"

#include "support/QtPrint.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

TEST(PagePlan, ThreePagesThenOnePagePerStartedSixPhotos)
{
    // Thirteen photos, for example, give the three fixed pages and three of photos: six, six and
    // one, starting at numbers 1, 7 and 13.
    struct Case {
        int photos;
        int pages;
        std::vector<int> firstNumbers;   // of the photo pages
        std::vector<size_t> perPage;
    } cases[] = {
        {0, 3, {}, {}},
        {6, 4, {1}, {6}},
        {7, 5, {1, 7}, {6, 1}},
        {8, 5, {1, 7}, {6, 2}},
        {13, 6, {1, 7, 13}, {6, 6, 1}},
    };
    for (const Case& c : cases) {
        ReportDocument document = bareDocument();
        // The picture data stays empty, since the plan depends on the number and order of the
        // photos. A new id for each lets the check below tell them apart.
        for (int i = 0; i < c.photos; ++i)
            document.photos.push_back(ReportPhoto{QUuid::createUuid(), QByteArray(), QSize(4, 3), QStringLiteral("p")});
        const std::vector<ReportPage> pages = reportPages(document);
        // Stops here on a wrong count, because the lines below index both the pages and the
        // expected values by position.
        ASSERT_EQ(int(pages.size()), c.pages) << c.photos;
        EXPECT_TRUE(std::holds_alternative<ReportSummaryPage>(pages[0]));
        ASSERT_TRUE(std::holds_alternative<ReportDetailsPage>(pages[1]));
        EXPECT_EQ(std::get<ReportDetailsPage>(pages[1]).maxStartup, 6);
        EXPECT_EQ(std::get<ReportDetailsPage>(pages[1]).maxApps, 5);
        EXPECT_TRUE(std::holds_alternative<ReportTestsPage>(pages[2]));
        for (size_t i = 3; i < pages.size(); ++i) {
            const auto* photos = std::get_if<ReportPhotosPage>(&pages[i]);
            ASSERT_NE(photos, nullptr);
            // Numbers start at 1 and run on across the pages. With eight photos the second photo
            // page starts at number 7, which is index 6 in the document.
            EXPECT_EQ(photos->firstNumber, c.firstNumbers[i - 3]) << c.photos;
            ASSERT_EQ(photos->photos.size(), c.perPage[i - 3]) << c.photos;
            EXPECT_EQ(photos->photos.front().id, document.photos[size_t(photos->firstNumber - 1)].id);
        }
    }
}

TEST(PageFrame, FootersCountThePages)
{
    const ReportDocument document = richDocument(8);
    // The total comes from the laid-out sheets, as the text of a full document can take more than
    // three pages.
    const int total = ReportSheets(document).count();
    ASSERT_EQ(total, 6);  // four pages of text at full size, two of photos
    for (int index = 0; index < total; ++index) {
        // The footer is drawn last: the product line, then the page number as the final line.
        const QStringList lines = drawnPage(document, index)->lines();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.last(), QStringLiteral("Pagina %1 di %2").arg(index + 1).arg(total));
        EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Generato con Vexo Rodad 1.0 \u00B7 Vexo Tech Lab"));
    }
}

TEST(PageFrame, LogoFitsItsBoxAtTheLeadingEdge)
{
    // The logo is scaled by the smaller of 120 / width and 44 / height. For 1000 × 100 that is
    // 0.12, giving 120 × 12; for 100 × 1000 it is 0.044, giving 4.4 × 44. A 60 × 30 logo is
    // enlarged by 44 / 30 to 88 × 44.
    struct Case {
        QSize logo;
        QSizeF drawn;
    } cases[] = {{{1000, 100}, {120, 12}}, {{100, 1000}, {4.4, 44}}, {{600, 180}, {120, 36}}, {{60, 30}, {88, 44}}};
    for (const Case& c : cases) {
        ReportDocument document = bareDocument();
        document.shop.logo = logoImage(c.logo.width(), c.logo.height());
        const auto page = drawnPage(document, 0);
        ASSERT_EQ(page->images.size(), 1u);
        const QRectF target = page->images.front().target;
        EXPECT_NEAR(target.width(), c.drawn.width(), 0.01) << c.logo.width();
        EXPECT_NEAR(target.height(), c.drawn.height(), 0.01) << c.logo.width();
        EXPECT_NEAR(target.left(), 40, 0.01);
        // The box is 120 wide whatever the logo: the name starts 14 points after it.
        ASSERT_FALSE(page->texts.empty());
        EXPECT_EQ(page->texts.front().text, QStringLiteral("Report Vexo Rodad"));
        EXPECT_NEAR(page->texts.front().baseline.x(), 40 + 120 + 14, 0.01) << c.logo.width();
        // Stored at no more pixels than three per point.
        EXPECT_LE(page->images.front().pixels.width(), std::ceil(c.drawn.width() * 3) + 1);
    }
}

TEST(PageFrame, PhotoGridStaysCentredUnderATallHeader)
{
    // A tall header (a logo 44 high, two lines of name, three contact lines) and a long
    // disclaimer: the six photos still share one page, in smaller boxes.
    ReportDocument document = richDocument(6);
    document.shop.disclaimer = QString(QStringLiteral("Condizioni di vendita del negozio. ")).repeated(40);
    // A square logo is limited by the box's height and so takes all 44 points of it.
    document.shop.logo = logoImage(100, 100);
    document.shop.name = QStringLiteral("Un nome di negozio tanto lungo da andare a capo nell'intestazione del "
                                        "report, anche su due righe intere");
    const ReportSheets sheets(document);
    QStringList captions;
    int photoPages = 0;
    for (int index = 0; index < sheets.count(); ++index) {
        SCOPED_TRACE(index + 1);
        const auto page = drawnPage(document, index);
        // Photo pages are recognised by their section title, whatever their position among the
        // sheets.
        if (!page->lines().contains(QStringLiteral("FOTO")))
            continue;
        ++photoPages;
        // The brand rule under the header spans the text width from the left margin.
        const auto rule = std::find_if(page->shapes.begin(), page->shapes.end(), [](const PaintRecorder::Shape& shape) {
            return !shape.colour.isValid() && std::abs(shape.bounds.height() - 2) < 1e-9;
        });
        // Without the rule there is no left edge to measure from, and the iterator could not be
        // dereferenced below.
        ASSERT_NE(rule, page->shapes.end());
        EXPECT_NEAR(rule->bounds.left(), 40, 0.01);
        for (const PaintRecorder::Shape& shape : page->shapes) {
            // Shapes in the fill colour are taken as the photo boxes; the others on the page are
            // passed over.
            if (shape.colour != reportFill())
                continue;
            // Boxes of the proportions of 251 × 190 in two columns, centred where the full-size
            // grid stands from the rule's left edge: nothing is left empty on one side only.
            EXPECT_LT(shape.bounds.width(), 251);
            EXPECT_NEAR(shape.bounds.width() / shape.bounds.height(), 251.0 / 190.0, 1e-3);
            // At full size the grid is 251 + 12 + 251 = 514 wide. Two boxes of width w take 2w +
            // 12, so half the space left over is 251 - w. With w = 200 the first column starts 51
            // points in, the second at 263, and 51 points remain on the right.
            const double firstColumn = rule->bounds.left() + 251 - shape.bounds.width();
            EXPECT_TRUE(std::abs(shape.bounds.left() - firstColumn) < 0.01
                        || std::abs(shape.bounds.left() - (firstColumn + shape.bounds.width() + 12)) < 0.01)
                << shape.bounds.left();
            // The boxes must end at least 28 points above the lower edge of the page.
            EXPECT_LE(shape.bounds.bottom(), 841.89 - 28);
        }
        // The pattern matches whole lines, so a longer text that mentions a photo is not counted
        // as a caption.
        captions += page->lines().filter(QRegularExpression(QStringLiteral("^Foto \\d+$")));
    }
    EXPECT_EQ(photoPages, 1);
    // Comparing the whole list also catches a caption that is missing, repeated or out of order.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Foto 1"), QStringLiteral("Foto 2"), QStringLiteral("Foto 3"),
                                     QStringLiteral("Foto 4"), QStringLiteral("Foto 5"), QStringLiteral("Foto 6")}));
}

TEST(PageFrame, EmptyShopPrintsTheProductNameAtTheLeftMargin)
{
    ReportDocument document = bareDocument();
    const auto page = drawnPage(document, 0);
    // With no logo its box is not reserved either: the name starts at 40 instead of 40 + 120 + 14
    // = 174.
    EXPECT_TRUE(page->images.empty());
    ASSERT_FALSE(page->texts.empty());
    EXPECT_EQ(page->texts.front().text, QStringLiteral("Report Vexo Rodad"));
    EXPECT_NEAR(page->texts.front().baseline.x(), 40, 0.01);
    // The next texts are the report block: no contact lines.
    EXPECT_EQ(page->lines().mid(1, 3),
              (QStringList{QStringLiteral("REPORT DI VERIFICA"), QStringLiteral("VXR-20250303-BARE"),
                           QStringLiteral("3 marzo 2025 alle ore 14:05")}));
}

TEST(PageFrame, AMissingOrUnreadableLogoPrintsNone)
{
    ReportDocument document = richDocument(0);
    // The logo is optional and has two empty states: a null image held in it, as here, and no
    // value at all, as after the reset below. Neither may draw an image.
    document.shop.logo = QImage();
    EXPECT_TRUE(drawnPage(document, 0)->images.empty());
    document.shop.logo.reset();
    EXPECT_TRUE(drawnPage(document, 0)->images.empty());
}

} // namespace
