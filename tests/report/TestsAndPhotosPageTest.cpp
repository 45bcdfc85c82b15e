/*
 * Checks the functional tests page by its text and the photo pages by their geometry. Pages are
 * drawn into a recorder: grey shapes in the report's fill colour are taken as the photo boxes,
 * recorded images give the place and pixels of the pictures, and texts give the captions. Photo
 * pages come either from reportPages(), which splits a document's photos over pages, or are built
 * directly from a list of photos and the number of the first one. Passing a height to flow() shows
 * how the grid shrinks when there is less room.
 */
#include "ReportFixture.h"

#include "report/ReportPages.h"
#include "report/ReportPalette.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rodad;

namespace {

TEST(TestsPage, ResultsPreparationAndFootnote)
{
    const ReportDocument document = richDocument(0);
    QString joined = drawnContent(ReportTestsPage{document}.content())->lines().join(QStringLiteral(" | "));
    EXPECT_TRUE(joined.startsWith(QStringLiteral("TEST FUNZIONALI | Eseguiti con l'app, esito confermato dall'operatore | "
                                                 "Tastiera | Funziona | Trackpad | Funziona | Schermo | Funziona | "
                                                 "Altoparlanti | Difetto \u00B7 gracchia il canale destro | Microfono | Da provare")))
        << joined.toStdString();
    // The hyphen in the Wi-Fi label is the non-breaking one, U+2011; a plain hyphen would not
    // match.
    EXPECT_TRUE(joined.contains(QStringLiteral("Touch ID | Non applicabile | Wi\u2011Fi | Funziona")));
    EXPECT_TRUE(joined.contains(QStringLiteral("PREPARAZIONE ALLA VENDITA | Backup dei dati del proprietario | Fatto | "
                                               "Uscita da iMessage e FaceTime | Fatto | Uscita dall'Apple ID (rilevato dal Mac) | Da fare")));
    EXPECT_TRUE(joined.contains(QStringLiteral("Inizializzazione del Mac | Dopo il report")));
    const QString footnote = QStringLiteral(
        "Le voci \"rilevato dal Mac\" sono lette da Vexo Rodad al momento della verifica; le altre sono dichiarate "
        "dall'operatore. L'inizializzazione del Mac avviene dopo la creazione di questo report.");
    // Guards the test's own copy of the footnote, counted in UTF-8 bytes, against a slip in the
    // wording.
    EXPECT_EQ(footnote.toUtf8().size(), 190);
    // The footnote wraps over several lines, so the separators become spaces before comparing.
    // replace() changes the joined text in place, which is why this check comes after those that
    // rely on the separators.
    EXPECT_TRUE(joined.replace(QStringLiteral(" | "), QStringLiteral(" ")).endsWith(footnote));
}

TEST(PhotosPage, SecondPageOfEightHoldsSevenAndEightInOneRow)
{
    ReportDocument document = richDocument(0);
    // The first six only fill the page before. The last two are larger and have opposite
    // orientations, so that both ways of fitting a picture into its box are seen.
    document.photos = {makePhoto(40, 30, 1), makePhoto(40, 30, 2), makePhoto(40, 30, 3), makePhoto(40, 30, 4),
                       makePhoto(40, 30, 5), makePhoto(40, 30, 6), makePhoto(400, 300, 7), makePhoto(300, 400, 8)};
    const std::vector<ReportPage> pages = reportPages(document);
    // Points into the vector of pages, which must stay alive while the page is used. It is null if
    // the last page is of another kind.
    const auto* page = std::get_if<ReportPhotosPage>(&pages.back());
    ASSERT_NE(page, nullptr);
    const auto recorder = drawnContent(page->content());
    EXPECT_EQ(recorder->lines(), (QStringList{QStringLiteral("FOTO"), QStringLiteral("Foto 7"), QStringLiteral("Foto 8")}));

    // Two grey boxes of 251 × 190, 12 apart, on one row.
    std::vector<QRectF> boxes;
    // Shapes are recorded in drawing order, so the first box belongs to photo 7 and the second to
    // photo 8.
    for (const PaintRecorder::Shape& shape : recorder->shapes) {
        if (shape.colour == reportFill())
            boxes.push_back(shape.bounds);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].size(), QSizeF(251, 190));
    EXPECT_EQ(boxes[1].size(), QSizeF(251, 190));
    EXPECT_DOUBLE_EQ(boxes[1].left() - boxes[0].right(), 12);
    EXPECT_DOUBLE_EQ(boxes[0].top(), boxes[1].top());

    // Landscape fills the width with bands above and below; portrait leaves bands left and right.
    ASSERT_EQ(recorder->images.size(), 2u);
    const QRectF landscape = recorder->images[0].target;
    // 251 wide at 4:3 gives a height of 188.25, which leaves bands of 0.875 above and below in a
    // box of 190.
    EXPECT_DOUBLE_EQ(landscape.width(), 251);
    EXPECT_NEAR(landscape.center().y(), boxes[0].center().y(), 1e-9);
    const QRectF portrait = recorder->images[1].target;
    EXPECT_DOUBLE_EQ(portrait.height(), 190);
    // 190 × 300 / 400 = 142.5, which leaves 54.25 on each side of the box.
    EXPECT_NEAR(portrait.width(), 142.5, 1e-9);
    EXPECT_NEAR(portrait.center().x(), boxes[1].center().x(), 1e-9);
}

TEST(PhotosPage, OnePhotoSitsAtTheLeftEdgeAndAnUnreadableOneLeavesItsBoxEmpty)
{
    // The recorded size looks like that of a normal photo, so only the attempt to decode the bytes
    // can show that there is no picture.
    const ReportPhotosPage page{{ReportPhoto{QUuid::createUuid(), QByteArray("not a jpeg"), QSize(1400, 1050),
                                             QStringLiteral("rotta.jpg")}},
                                13};
    const auto recorder = drawnContent(page.content());
    EXPECT_EQ(recorder->lines(), (QStringList{QStringLiteral("FOTO"), QStringLiteral("Foto 13")}));
    EXPECT_TRUE(recorder->images.empty());
    ASSERT_EQ(recorder->shapes.size(), 1u);
    // The expected rectangle borrows the box's own top, so the left edge and the size are checked
    // while the height on the page is left open.
    EXPECT_EQ(recorder->shapes.front().bounds, QRectF(0, recorder->shapes.front().bounds.top(), 251, 190));
}

TEST(PhotosPage, TheGridStaysCentredWhateverTheBoxSize)
{
    std::vector<ReportPhoto> photos;
    // Five photos make two full rows and a third one with a single box.
    for (int i = 0; i < 5; ++i)
        photos.push_back(makePhoto(40, 30, i));
    // The centre of two boxes and their gap at full size: (502 + 12) / 2 = 257.
    const double fullGridCentre = (2 * 251 + 12) / 2.0;
    // Full size, then boxes shrunk below taller and taller headers.
    for (const double room : {std::numeric_limits<double>::infinity(), 600.0, 450.0, 300.0}) {
        SCOPED_TRACE(room);
        const auto recorder = drawnContent(ReportPhotosPage{photos, 1}.flow(room).node());
        std::vector<QRectF> boxes;
        for (const PaintRecorder::Shape& shape : recorder->shapes) {
            if (shape.colour == reportFill())
                boxes.push_back(shape.bounds);
        }
        ASSERT_EQ(boxes.size(), 5u);
        for (size_t row = 0; row < 2; ++row) {
            // Boxes are recorded row by row, so row 1 holds boxes 2 and 3.
            const QRectF& left = boxes[2 * row];
            const QRectF& right = boxes[2 * row + 1];
            EXPECT_NEAR((left.left() + right.right()) / 2, fullGridCentre, 0.01) << "row " << row;
            EXPECT_DOUBLE_EQ(right.left() - left.right(), 12);
        }
        // The odd photo stays in the left column.
        EXPECT_DOUBLE_EQ(boxes[4].left(), boxes[0].left());
        // Without a limit the grid starts at 0. Smaller boxes move it to the right: at a width of
        // 200 the row is 412 wide and would start at 257 − 206 = 51.
        if (std::isinf(room)) {
            EXPECT_EQ(boxes[0].left(), 0);
        } else {
            EXPECT_LT(boxes[0].width(), 251);
        }
        // Each caption sits under its box's left edge.
        for (const PaintRecorder::Text& caption : recorder->texts) {
            // The second photo is in the right column, so its caption has to follow its own box
            // and not the edge of the grid.
            if (caption.text == QStringLiteral("Foto 2")) {
                EXPECT_NEAR(caption.baseline.x(), boxes[1].left(), 0.01);
            }
        }
    }
}

TEST(PhotosPage, PhotosAreStoredAtThePrintedSizeNotTheirOwn)
{
    const ReportPhotosPage page{{makePhoto(1400, 1050, 9)}, 1};
    const auto recorder = drawnContent(page.content());
    ASSERT_EQ(recorder->images.size(), 1u);
    // 251 points at three pixels per point.
    EXPECT_EQ(recorder->images.front().pixels.width(), 753);
}

} // namespace
