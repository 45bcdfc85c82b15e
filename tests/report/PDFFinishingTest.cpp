/*
 * Checks the two ways of finishing a PDF that Qt has drawn: finishedQtPDF, the quick route, and
 * finishedWithQPDF, the general one. Both get the same drawn bytes, and the results are opened
 * with qpdf for their structure and with Poppler for their text, information and rendering. The
 * general route's result serves as the reference for the quick one. The second test damages or
 * alters a drawn file in small ways and expects the quick route to return no value for it.
 */
#include "report/PDFFinishing.h"

#include <QImage>
#include <QPainter>

#include <poppler-qt6.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <gtest/gtest.h>

#include <memory>

using namespace rodad;

namespace {

// The author holds characters that are awkward in a PDF string: parentheses, which delimit literal
// strings, a dash, and an emoji that takes two UTF-16 units.
const PDFInfo kInfo{QStringLiteral("Report di verifica VXR-20250303-AB3K"), QStringLiteral("Vexo Rodad 1.0"),
                    QStringLiteral("Città & Figli (Torino) — 😀")};

// Two pages as Qt's PDF engine writes them: text in two weights (fonts bring the plain
// streams), a filled shape and an image.
QByteArray drawnByQt()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const std::optional<QByteArray> drawn = drawnPDF(2, [&image](QPainter& painter, int page) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(12);
        // The second page is bold, so the file carries two fonts.
        font.setBold(page == 1);
        painter.setFont(font);
        painter.drawText(QPointF(40, 60), QStringLiteral("Pagina %1 · perché (sì)").arg(page + 1));
        painter.fillRect(QRectF(100, 100, 50, 10), Qt::black);
        painter.drawImage(QRectF(40, 140, 40, 20), image);
    }, kInfo);
    // A failed drawing becomes an empty array, which the quick route refuses, so the tests stop at
    // their first assertion on it.
    return drawn.value_or(QByteArray());
}

struct Finished {
    std::unique_ptr<QPDF> qpdf;
    std::unique_ptr<Poppler::Document> poppler;
};

// The QPDF object reads from the caller's bytes without copying them, so the array passed in must
// outlive the result.
Finished open(const QByteArray& file)
{
    Finished result{std::make_unique<QPDF>(), Poppler::Document::loadFromData(file)};
    // This silences the printing of warnings; they are still recorded, and anyWarnings() can
    // report them later.
    result.qpdf->setSuppressWarnings(true);
    result.qpdf->processMemoryFile("finished", file.constData(), size_t(file.size()));
    return result;
}

TEST(PDFFinishing, TheQuickRouteGivesTheDocumentOfTheGeneralRoute)
{
    const QByteArray drawn = drawnByQt();
    const std::optional<QByteArray> quick = finishedQtPDF(drawn, kInfo.author);
    const std::optional<QByteArray> general = finishedWithQPDF(drawn, kInfo);
    ASSERT_TRUE(quick && general);
    EXPECT_LT(quick->size(), drawn.size()) << "the plain streams are compressed";

    const Finished fast = open(*quick);
    const Finished reference = open(*general);
    ASSERT_TRUE(fast.poppler && reference.poppler);
    ASSERT_EQ(fast.poppler->numPages(), 2);
    for (const char* key : {"Title", "Creator", "Author"})
        EXPECT_EQ(fast.poppler->info(QString::fromLatin1(key)), reference.poppler->info(QString::fromLatin1(key))) << key;
    // Compared with the source value too, since both routes could agree on the same wrong text.
    EXPECT_EQ(fast.poppler->info(QStringLiteral("Author")), kInfo.author);

    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*fast.qpdf).getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        QPDFObjectHandle page = pages[size_t(i)].getObjectHandle();
        // Qt's page is 842 points high and A4 is 841.89. The lower edge is raised by 0.11 and the
        // top stays at 842, so drawings keep their distance from the top.
        EXPECT_EQ(page.getKey("/MediaBox").unparse(), "[ 0 0.11 595.28 842 ]");
        EXPECT_EQ(fast.poppler->page(i)->text(QRectF()), reference.poppler->page(i)->text(QRectF()));
        // At 72 dpi one pixel is one point, and the two renderings must match pixel for pixel.
        const QImage seen = fast.poppler->page(i)->renderToImage(72, 72);
        ASSERT_FALSE(seen.isNull());
        EXPECT_TRUE(seen == reference.poppler->page(i)->renderToImage(72, 72)) << "page " << i + 1;
    }
    int streams = 0;
    for (QPDFObjectHandle& object : fast.qpdf->getAllObjects()) {
        if (!object.isStream())
            continue;
        ++streams;
        EXPECT_TRUE(object.getDict().hasKey("/Filter")) << object.unparse();
        // Decoding at this level includes lossy image filters, and a stream that cannot be decoded
        // throws.
        EXPECT_NO_THROW(object.getStreamData(qpdf_dl_all)) << object.unparse();
    }
    EXPECT_GE(streams, 8);
    QPDFObjectHandle identifier = fast.qpdf->getTrailer().getKey("/ID");
    ASSERT_TRUE(identifier.isArray());
    EXPECT_EQ(identifier.getArrayNItems(), 2);
    // The size counts the bytes of the decoded string, not its hexadecimal digits.
    EXPECT_EQ(identifier.getArrayItem(0).getStringValue().size(), 16u);
    // A wrong offset in the table would have made qpdf rebuild it, with a warning.
    EXPECT_FALSE(fast.qpdf->anyWarnings());
}

TEST(PDFFinishing, FilesOfAnotherFormAreLeftToTheGeneralRoute)
{
    const QByteArray drawn = drawnByQt();
    // The table's entries: twenty bytes each, the first one for the free object 0.
    const qsizetype entries = drawn.indexOf('\n', drawn.lastIndexOf("\nxref\n") + 6) + 1;
    QByteArray movedTable = drawn;
    // Ten characters past the start of the keyword is the first digit of the offset. Overwriting
    // three digits keeps the file's length.
    movedTable.replace(movedTable.lastIndexOf("startxref\n") + 10, 3, "999");
    QByteArray unknownEntry = drawn;
    // An entry is a ten-digit offset, a space, a five-digit generation, a space and the kind
    // letter at index 17. Skipping twenty bytes reaches object 1.
    unknownEntry[entries + 20 + 17] = 'x';
    QByteArray wrongObject = drawn;
    // Object 1 now claims to start at byte 1, inside the file's header.
    wrongObject.replace(entries + 20, 10, "0000000001");
    QByteArray updated = drawn;
    // /Prev points to an older table. The trailer comes after the table, so inserting here moves
    // none of the recorded offsets, and the key alone has to cause the refusal.
    updated.replace(drawn.lastIndexOf("/Root"), 5, "/Prev 9 /Root");
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"empty", {}},
        {"not a PDF", QByteArrayLiteral("startxref\n12\n%%EOF\n")},
        {"cut short", drawn.left(drawn.size() / 2)},
        {"table elsewhere", movedTable},
        {"unknown entry kind", unknownEntry},
        {"entry not at its object", wrongObject},
        {"an update of an earlier revision", updated},
    };
    // The unaltered file must pass first; otherwise the refusals below would prove nothing about
    // the edits.
    ASSERT_TRUE(finishedQtPDF(drawn, kInfo.author));
    for (const auto& example : cases)
        EXPECT_FALSE(finishedQtPDF(example.file, kInfo.author)) << example.name;
    EXPECT_FALSE(finishedWithQPDF(QByteArrayLiteral("not a PDF"), kInfo));
}

} // namespace
