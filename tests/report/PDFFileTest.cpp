#include "ReportTestSupport.h"

#include "report/PDFFile.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>

#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

const auto kPageText = [](QPainter& painter, int index) {
    painter.drawText(QPointF(40, 60), QStringLiteral("Pagina %1 · perché").arg(index + 1));
};

TEST(PDFFile, PagesAreExactA4WithTheDocumentInformation)
{
    const TempTree tree;
    const QString path = tree.path("report.pdf");
    const PDFInfo info{QStringLiteral("Report di verifica VXR-20250303-AB3K"), QStringLiteral("Vexo Rodad 1.0"),
                       QStringLiteral("Città & Figli — Assistenza")};
    ASSERT_TRUE(writePDFFile(path, 3, kPageText, info));

    const auto document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto page = document->page(i);
        EXPECT_NEAR(page->pageSizeF().width(), 595.28, 1e-6);
        EXPECT_NEAR(page->pageSizeF().height(), 841.89, 1e-6);
        EXPECT_EQ(page->text(QRectF()).trimmed(), QStringLiteral("Pagina %1 · perché").arg(i + 1));
    }
    EXPECT_EQ(document->info(QStringLiteral("Title")), info.title);
    EXPECT_EQ(document->info(QStringLiteral("Creator")), info.creator);
    EXPECT_EQ(document->info(QStringLiteral("Author")), info.author);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
}

TEST(PDFFile, DrawingKeepsItsPlaceOnTheExactPage)
{
    // A bar drawn from 40 points below the top must start 40 points below the top of
    // the exact page, not 0.11 points higher where the rounded page would put it.
    const TempTree tree;
    const QString path = tree.path("mark.pdf");
    ASSERT_TRUE(writePDFFile(path, 1, [](QPainter& painter, int) {
        painter.fillRect(QRectF(100, 40, 50, 10), Qt::black);
    }, {}));
    const auto document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    // 720 dpi: ten pixels per point, so the bar's top edge is pixel row 400.
    const QImage image = document->page(0)->renderToImage(720, 720, 1100, 390, 200, 20);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(qGray(image.pixel(100, 8)), 250) << "row 398 should be paper";
    EXPECT_GT(qGray(image.pixel(100, 9)), 230) << "row 399 should be paper";
    EXPECT_LT(qGray(image.pixel(100, 10)), 20) << "row 400 should be ink";
}

TEST(PDFFile, EveryStreamIsCompressedAndReadsBack)
{
    // Text brings the streams Qt leaves plain: the font's character map and glyph set.
    const TempTree tree;
    const QString path = tree.path("streams.pdf");
    ASSERT_TRUE(writePDFFile(path, 2, kPageText, {}));
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(path.toStdString().c_str());
    int streams = 0;
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
        if (!object.isStream())
            continue;
        ++streams;
        EXPECT_TRUE(object.getDict().hasKey("/Filter")) << object.unparse();
        EXPECT_NO_THROW(object.getStreamData(qpdf_dl_generalized)) << object.unparse();
    }
    EXPECT_GE(streams, 5);
    EXPECT_FALSE(pdf.anyWarnings());
}

TEST(PDFFile, AnUnwritableFolderFailsAndLeavesNothing)
{
    const QString folder = unwritableFolder();
    EXPECT_FALSE(writePDFFile(folder + QStringLiteral("/report.pdf"), 1, kPageText, {}));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/report.pdf")));
}

TEST(PDFFile, AFailedWriteKeepsTheEarlierFile)
{
    // The target is a folder: nothing can replace it, and it stays a folder.
    const TempTree tree;
    const QString target = tree.folder("già.pdf");
    EXPECT_FALSE(writePDFFile(target, 1, kPageText, {}));
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
