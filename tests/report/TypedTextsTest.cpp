#include "ReportFixture.h"

#include "report/ReportPDFWriter.h"
#include "report/ReportPageFrame.h"
#include "report/ReportPages.h"
#include "report/ReportPalette.h"
#include "support/TempTree.h"

#include <poppler-qt6.h>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace rodad;

namespace {

// The inside of an A4 page: margins 40 at the sides, 34 at the top and 28 at the bottom.
const QRectF kInside(40, 34, 515.28, 841.89 - 34 - 28);

// count words, each told apart by its number: "stem1 stem2 …".
QString words(const QString& stem, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << stem + QString::number(i);
    return list.join(QLatin1Char(' '));
}

// Every text the operator and the shop type, each well past the lines it used to be cut
// at, with the long reasons and notes of a crowded report.
ReportDocument longTypedDocument()
{
    ReportDocument document = richDocument(0);
    document.suggested.reasons = QStringList{words(QStringLiteral("guasto"), 160)} + document.suggested.reasons;
    document.overridden = true;
    // About eighty lines: more than a page holds.
    document.overrideReason = words(QStringLiteral("operatore"), 700);
    document.reference = words(QStringLiteral("permuta"), 60);
    // Three lines of name and two of each contact line beside the logo.
    document.shop.name = words(QStringLiteral("Negozio"), 8);
    document.shop.address = words(QStringLiteral("Via"), 30);
    document.shop.contact = words(QStringLiteral("www.sito"), 14);
    document.shop.vat = words(QStringLiteral("partita"), 16);
    document.shop.operatorName = words(QStringLiteral("tecnico"), 70);
    document.shop.disclaimer = words(QStringLiteral("avvertenza"), 150);
    return document;
}

QSet<QString> pdfWords(const QString& path, int expectedPages)
{
    const auto pdf = Poppler::Document::load(path);
    EXPECT_TRUE(pdf);
    if (!pdf)
        return {};
    EXPECT_EQ(pdf->numPages(), expectedPages);
    QSet<QString> found;
    for (int i = 0; i < pdf->numPages(); ++i) {
        const auto page = pdf->page(i);
        for (const auto& box : page->textList()) {
            EXPECT_TRUE(kInside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box->boundingBox()))
                << box->text().toStdString() << " on page " << i + 1;
        }
        for (const QString& word : page->text(QRectF()).simplified().split(QLatin1Char(' ')))
            found.insert(word);
    }
    return found;
}

TEST(TypedTexts, EveryWordTypedIsInTheFile)
{
    const ReportDocument document = longTypedDocument();
    EXPECT_EQ(reportFrameLengthWarning(document.shop).toStdString(), "");
    TempTree tree;
    const QString path = tree.path(QStringLiteral("lungo.pdf"));
    ASSERT_EQ(writeReportPDF(document, path), std::nullopt);
    const QSet<QString> found = pdfWords(path, ReportSheets(document).count());

    const QString typed[] = {document.suggested.reasons.front(), document.overrideReason, document.reference,
                             document.shop.name, document.shop.address, document.shop.contact, document.shop.vat,
                             document.shop.operatorName, document.shop.disclaimer};
    for (const QString& text : typed) {
        for (const QString& word : text.split(QLatin1Char(' ')))
            EXPECT_TRUE(found.contains(word)) << word.toStdString();
    }
}

TEST(TypedTexts, TheOperatorsReasonGoesOnOverTheNextPageAtFullSize)
{
    const ReportDocument document = longTypedDocument();
    const ReportSheets sheets(document);
    // The reason's words in drawing order over all pages, none twice.
    QStringList reasonWords;
    int pagesWithReason = 0;
    for (int index = 0; index < sheets.count(); ++index) {
        SCOPED_TRACE(index + 1);
        const auto page = drawnPage(document, index);
        EXPECT_TRUE(kInside.adjusted(-0.01, -0.01, 0.01, 0.01).contains(page->inkBounds()));
        bool here = false;
        const QRegularExpression reasonWord(QStringLiteral("\\boperatore\\d"));
        for (const PaintRecorder::Text& text : page->texts) {
            if (!text.text.contains(reasonWord))
                continue;
            EXPECT_DOUBLE_EQ(text.font.pointSizeF(), 8.5);
            for (const QString& word : text.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (word.startsWith(QStringLiteral("operatore")) && word != QStringLiteral("operatore"))
                    reasonWords << word;
            }
            here = true;
        }
        pagesWithReason += here ? 1 : 0;
    }
    EXPECT_GE(pagesWithReason, 2);
    EXPECT_EQ(reasonWords.join(QLatin1Char(' ')), document.overrideReason);
}

TEST(TypedTexts, HeaderAndFooterTooLongForTheirShareAreCutAndTheWarningSaysSo)
{
    struct Case {
        const char* name;
        std::function<void(ShopProfile&)> tweak;
        QString warning;  // empty: no warning
        QString cutWord;  // a word that must be missing from the drawn page
    };
    const QString header = QStringLiteral("Nome, indirizzo e contatti del negozio sono troppo lunghi per "
                                          "l'intestazione del report: nel PDF saranno accorciati.");
    const QString footer =
        QStringLiteral("L'avvertenza \u00E8 troppo lunga per il pi\u00E8 di pagina del report: nel PDF sar\u00E0 "
                       "accorciata.");
    const Case cases[] = {
        {"fits", [](ShopProfile&) {}, QString(), QString()},
        {"name of a whole page", [](ShopProfile& shop) { shop.name = words(QStringLiteral("Negozio"), 400); }, header,
         QStringLiteral("Negozio400")},
        {"address of a whole page", [](ShopProfile& shop) { shop.address = words(QStringLiteral("Via"), 2000); },
         header, QStringLiteral("Via2000")},
        {"disclaimer of a whole page",
         [](ShopProfile& shop) { shop.disclaimer = words(QStringLiteral("avvertenza"), 3000); }, footer,
         QStringLiteral("avvertenza3000")},
        {"both", [](ShopProfile& shop) {
             shop.name = words(QStringLiteral("Negozio"), 400);
             shop.disclaimer = words(QStringLiteral("avvertenza"), 3000);
         }, header + QLatin1Char('\n') + footer, QStringLiteral("avvertenza3000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportDocument document = richDocument(0);
        c.tweak(document.shop);
        EXPECT_EQ(reportFrameLengthWarning(document.shop).toStdString(), c.warning.toStdString());

        // The page keeps its frame: everything inside the margins, header and footer each
        // within a quarter of it, so the content keeps its room.
        const auto page = drawnPage(document, 0);
        EXPECT_TRUE(kInside.adjusted(-0.01, -0.01, 0.01, 0.01).contains(page->inkBounds()));
        const QSizeF room = reportContentRoom(reportHeaderNode(document.shop, document.reportID, document.date),
                                              reportFooterNode(document.shop.disclaimer, 1, 1));
        EXPECT_GE(room.height(), kInside.height() / 2 - 16 - 8);
        if (!c.cutWord.isEmpty()) {
            EXPECT_FALSE(page->lines().join(QLatin1Char(' ')).contains(c.cutWord));
            EXPECT_TRUE(page->lines().join(QLatin1Char(' ')).contains(QStringLiteral("\u2026")));
        }
    }
}

// The number of photos on each printed page that shows any.
std::vector<int> photosPerSheet(const ReportDocument& document)
{
    const QRegularExpression caption(QStringLiteral("^Foto \\d+$"));
    const ReportSheets sheets(document);
    std::vector<int> counts;
    for (int index = 0; index < sheets.count(); ++index) {
        const auto page = drawnPage(document, index);
        const int count = int(page->lines().filter(caption).size());
        if (count == 0)
            continue;
        counts.push_back(count);
        EXPECT_TRUE(kInside.adjusted(-0.01, -0.01, 0.01, 0.01).contains(page->inkBounds())) << index + 1;
        // The boxes keep the proportions of 251 × 190.
        for (const PaintRecorder::Shape& shape : page->shapes) {
            if (shape.colour == reportFill()) {
                EXPECT_NEAR(shape.bounds.width() / shape.bounds.height(), 251.0 / 190.0, 1e-3);
            }
        }
    }
    return counts;
}

TEST(TypedTexts, SixPhotosAPageWhateverTheHeader)
{
    struct Case {
        const char* name;
        int nameWords;
        int contactWords;
    };
    // A short name; a name of two lines; a name of four lines with contact lines of two.
    const Case cases[] = {{"one-line header", 2, 2}, {"two-line name", 5, 2}, {"four-line name", 12, 16}};
    double previousHeader = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportDocument document = richDocument(0);
        document.shop.name = words(QStringLiteral("Negozio"), c.nameWords);
        document.shop.address = words(QStringLiteral("Via"), c.contactWords);
        document.shop.contact = words(QStringLiteral("Tel"), c.contactWords);
        const double header =
            reportHeaderNode(document.shop, document.reportID, document.date)->measure(515.28).height();
        EXPECT_GT(header, previousHeader + 10);
        previousHeader = header;
        ReportDocument withoutPhotos = document;
        for (int i = 0; i < 16; ++i)
            document.photos.push_back(makePhoto(40, 30, i));
        // One page per started group of six photos.
        EXPECT_EQ(ReportSheets(document).count(), ReportSheets(withoutPhotos).count() + 3);
        EXPECT_EQ(photosPerSheet(document), (std::vector<int>{6, 6, 4}));
    }
}

} // namespace
