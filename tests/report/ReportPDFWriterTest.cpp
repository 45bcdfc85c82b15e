/*
 * Writes reports with writeReportPDF and reads the files back to check what really landed in them.
 * Poppler gives the text, page sizes, fonts and document information; QPDF gives the image objects
 * behind the pages. A result of std::nullopt means the export succeeded, so it is asserted before
 * a file is opened. The expected page and image counts depend on what richDocument and
 * bareDocument contain, so a change to those documents moves the numbers here.
 */
#include "ReportFixture.h"
#include "ReportTestSupport.h"

#include "report/PDFFile.h"
#include "report/ReportPDFWriter.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <QFile>

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <gtest/gtest.h>

#include <set>

using namespace rodad;

namespace {

// Positions of the needles in the page's text; -1 for a missing one.
std::vector<qsizetype> positions(const QString& text, const QStringList& needles)
{
    // Each needle is searched from the start of the text, not from the previous hit, so rising
    // results prove the reading order. Only the first occurrence counts: a needle that also
    // appears earlier on the page yields that earlier position.
    std::vector<qsizetype> result;
    for (const QString& needle : needles)
        result.push_back(text.indexOf(needle));
    return result;
}

// Poppler joins a wrapped line with a line break; compare texts with single spaces.
QString flattened(const QString& text)
{
    return text.simplified();
}

class ReportPDFWriterTest : public ::testing::Test {
protected:
    // Must stay declared before path, whose initializer calls it: members are initialized in order
    // of declaration.
    TempTree tree;
    QString path = tree.path("Vexo Rodad C02XK1ZJMD6T VXR-20250303-K7QM.pdf");
};

TEST_F(ReportPDFWriterTest, ExactPagesInformationAndTextsInReadingOrder)
{
    const ReportDocument document = richDocument(8);
    ASSERT_EQ(writeReportPDF(document, path), std::nullopt);

    const auto pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    // The full report of a laptop fills four pages of text at full size, then two of photos.
    ASSERT_EQ(pdf->numPages(), 6);
    EXPECT_EQ(pdf->info(QStringLiteral("Title")), QStringLiteral("Report di verifica VXR-20250303-K7QM"));
    EXPECT_EQ(pdf->info(QStringLiteral("Creator")), QStringLiteral("Vexo Rodad 1.0"));
    EXPECT_EQ(pdf->info(QStringLiteral("Author")), QStringLiteral("Mela Seconda Vita S.r.l."));

    const QString disclaimerStart = QStringLiteral("Questo report descrive lo stato del Mac");
    for (int i = 0; i < pdf->numPages(); ++i) {
        const auto page = pdf->page(i);
        // A4 in PDF points, 210 by 297 mm at 72 points to the inch.
        EXPECT_NEAR(page->pageSizeF().width(), 595.28, 1e-6);
        EXPECT_NEAR(page->pageSizeF().height(), 841.89, 1e-6);
        const QString text = flattened(page->text(QRectF()));
        const std::vector<qsizetype> header = positions(text, {QStringLiteral("Mela Seconda Vita S.r.l."),
                                                                QStringLiteral("REPORT DI VERIFICA"),
                                                                QStringLiteral("VXR-20250303-K7QM")});
        const std::vector<qsizetype> footer =
            positions(text, {disclaimerStart, QStringLiteral("Pagina %1 di 6").arg(i + 1)});
        // Sorting alone would not reveal a missing text: {-1, 4, 9} is sorted too. With the header
        // positions known to be 0 or more, the greater-than checks on the footer also fail when a
        // footer text is missing.
        for (qsizetype position : header)
            EXPECT_GE(position, 0) << "page " << i + 1;
        EXPECT_TRUE(std::is_sorted(header.begin(), header.end())) << "page " << i + 1;
        EXPECT_GT(footer[0], header.back()) << "page " << i + 1;
        EXPECT_GT(footer[1], footer[0]) << "page " << i + 1;
        if (i == 0) {
            // The first five needles are checked as one rising chain between header and footer, so
            // a missing one breaks it. The sixth is checked for presence only, and its place in
            // the list carries no order.
            const std::vector<qsizetype> body = positions(
                text, {QStringLiteral("GIUDIZIO"), QStringLiteral("Grado B \u00B7 Buone condizioni"),
                       QStringLiteral("\u2022 Batteria: capacit\u00E0 81%"), QStringLiteral("\u2022 Porte: danneggiato"),
                       QStringLiteral("Giudizio modificato dall'operatore (suggerito dall'app: C)"),
                       QStringLiteral("11 (5 prestazioni, 6 efficienza)")});
            EXPECT_GT(body[0], header.back());
            EXPECT_TRUE(body[0] < body[1] && body[1] < body[2] && body[2] < body[3] && body[3] < body[4]);
            EXPECT_LT(body[4], footer[0]);
            // Unshaped text: "ffi" stays three letters, searchable.
            EXPECT_GE(body[5], 0);
        }
    }
}

TEST_F(ReportPDFWriterTest, OneEmbeddedTypefaceAndImagesOnlyForLogoAndPhotos)
{
    ASSERT_EQ(writeReportPDF(richDocument(8), path), std::nullopt);
    const auto pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    for (const Poppler::FontInfo& font : pdf->fonts()) {
        EXPECT_TRUE(font.isEmbedded()) << font.name().toStdString();
        // Inter for all text; its monospaced companion only for the serial and report numbers.
        EXPECT_TRUE(font.name().contains(QLatin1String("Inter")) || font.name().contains(QLatin1String("DejaVuSansMono")))
            << font.name().toStdString();
    }

    QPDF qpdf;
    qpdf.processFile(path.toStdString().c_str());
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    ASSERT_EQ(pages.size(), 6u);
    // Eight photos fall six on page 5 and two on page 6; with the logo that makes 7 and 3.
    const size_t expected[] = {1, 1, 1, 1, 7, 3};  // the logo on every page, plus the photos
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(QPDFPageObjectHelper(pages[i]).getImages().size(), expected[i]) << "page " << i + 1;

    // The logo, larger than its box, is reduced once and stored once for all pages.
    std::set<std::string> logos;
    // Stops before the photo pages, where the logo could not be told from the photos. An object's
    // number and generation identify it within the file, so pages sharing one stored image add the
    // same string and the set keeps a single entry.
    for (size_t i = 0; i < 4; ++i) {
        for (const auto& [name, image] : QPDFPageObjectHelper(pages[i]).getImages())
            logos.insert(image.getObjGen().unparse());
    }
    EXPECT_EQ(logos.size(), 1u);
}

TEST_F(ReportPDFWriterTest, AuthorFallsBackToTheProductName)
{
    ReportDocument document = bareDocument();
    ASSERT_EQ(writeReportPDF(document, path), std::nullopt);
    const auto pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 3);
    EXPECT_EQ(pdf->info(QStringLiteral("Author")), QStringLiteral("Vexo Rodad"));
    EXPECT_EQ(pdf->info(QStringLiteral("Title")), QStringLiteral("Report di verifica VXR-20250303-BARE"));
    const QString text = pdf->page(0)->text(QRectF());
    const qsizetype product = text.indexOf(QStringLiteral("Report Vexo Rodad"));
    // With the product name known to be found, the next check also fails if the model name is
    // missing, since -1 is below it.
    EXPECT_GE(product, 0);
    EXPECT_LT(product, text.indexOf(QStringLiteral("Mac mini (M2, 2023)")));
}

TEST_F(ReportPDFWriterTest, AnUnwritablePlaceIsCannotCreate)
{
    const QString target = unwritableFolder() + QStringLiteral("/report.pdf");
    const std::optional<ReportPDFError> error = writeReportPDF(bareDocument(), target);
    // Fatal on purpose: the next line dereferences the optional.
    ASSERT_EQ(error, ReportPDFError::cannotCreate);
    EXPECT_EQ(errorDescription(*error), QStringLiteral("Non \u00E8 stato possibile scrivere il file nella posizione scelta."));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ReportPDFWriterTest, ASecondExportReplacesTheFile)
{
    ASSERT_EQ(writeReportPDF(bareDocument(), path), std::nullopt);
    // The two documents have different authors, the product name for the bare one and the shop for
    // the rich one, so the author read back tells which export the file holds.
    ASSERT_EQ(writeReportPDF(richDocument(0), path), std::nullopt);
    const auto pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->info(QStringLiteral("Author")), QStringLiteral("Mela Seconda Vita S.r.l."));
}

} // namespace
