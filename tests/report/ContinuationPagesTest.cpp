#include "ReportFixture.h"
#include "ReportTestSupport.h"

#include "report/PDFBlocks.h"
#include "report/ReportFlow.h"
#include "report/ReportPDFWriter.h"
#include "report/ReportPages.h"
#include "report/ReportPalette.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <poppler-qt6.h>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::layout;

namespace {

// The inside of an A4 page: margins 40 at the sides, 34 at the top and 28 at the bottom.
const QRectF kInside(40, 34, 515.28, 841.89 - 34 - 28);

QStringList numbered(const QString& stem, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << stem.arg(i);
    return list;
}

// More than one summary page can hold: forty reasons, eight lines of notes and an
// operator's reason of four lines.
ReportDocument crowdedDocument()
{
    ReportDocument document = richDocument(0);
    document.suggested.reasons = numbered(QStringLiteral("Motivo %1 del giudizio proposto"), 40);
    document.overridden = true;
    document.overrideReason = numbered(QStringLiteral("riga %1 del motivo dell'operatore"), 4).join(QLatin1Char('\n'));
    document.notes = numbered(QStringLiteral("Nota per il cliente, riga %1"), 8).join(QLatin1Char('\n'));
    return document;
}

QRectF footerRule(const PaintRecorder& page)
{
    for (const PaintRecorder::Shape& shape : page.shapes) {
        if (shape.colour == reportRule() && std::abs(shape.bounds.height() - 0.5) < 1e-9)
            return shape.bounds;
    }
    return {};
}

TEST(ContinuationPages, ACrowdedReportContinuesAtFullSizeAndLosesNothing)
{
    const ReportDocument document = crowdedDocument();
    const ReportSheets sheets(document);
    const int total = sheets.count();
    ASSERT_GT(total, 3);

    QStringList everyLine;
    for (int index = 0; index < total; ++index) {
        SCOPED_TRACE(index + 1);
        const auto page = drawnPage(document, index);
        const QRectF ink = page->inkBounds();
        EXPECT_TRUE(kInside.adjusted(-0.01, -0.01, 0.01, 0.01).contains(ink))
            << ink.left() << " " << ink.top() << " " << ink.right() << " " << ink.bottom();

        // Full size: every row text at 8.5 points, nothing set smaller to fit.
        const QRectF rule = footerRule(*page);
        ASSERT_FALSE(rule.isNull());
        for (const PaintRecorder::Text& text : page->texts) {
            EXPECT_TRUE(text.box.bottom() <= rule.top() + 0.01 || text.box.top() >= rule.bottom() - 0.01)
                << text.text.toStdString();
            if (text.text.startsWith(QStringLiteral("Motivo "))) {
                EXPECT_DOUBLE_EQ(text.font.pointSizeF(), 8.5);
            }
        }
        const QStringList lines = page->lines();
        // Each continuation has the same header and footer, counted in the page numbers.
        EXPECT_TRUE(lines.contains(QStringLiteral("REPORT DI VERIFICA")));
        EXPECT_EQ(lines.last(), QStringLiteral("Pagina %1 di %2").arg(index + 1).arg(total));
        everyLine += lines;
    }
    // Every reason once, in order, the whole operator's reason and notes, and the last
    // lock row that a scaled page used to cut at the footer.
    const QStringList reasons = numbered(QStringLiteral("\u2022 Motivo %1 del giudizio proposto"), 40);
    qsizetype previous = -1;
    for (const QString& reason : reasons) {
        EXPECT_EQ(everyLine.count(reason), 1) << reason.toStdString();
        EXPECT_GT(everyLine.indexOf(reason), previous) << reason.toStdString();
        previous = everyLine.indexOf(reason);
    }
    for (const QString& line : numbered(QStringLiteral("riga %1 del motivo dell'operatore"), 4))
        EXPECT_EQ(everyLine.filter(line).size(), 1) << line.toStdString();
    for (const QString& line : numbered(QStringLiteral("Nota per il cliente, riga %1"), 8))
        EXPECT_EQ(everyLine.count(line), 1) << line.toStdString();
    EXPECT_EQ(everyLine.filter(QStringLiteral("Password firmware")).size(), 1);
    // The reasons' section carries its title again where it goes on.
    EXPECT_EQ(everyLine.count(QStringLiteral("MOTIVAZIONE DEL GIUDIZIO")), 2);
}

TEST(ContinuationPages, TheFileHoldsOnlyTextThatCanBeSeen)
{
    TempTree tree;
    const QString path = tree.path(QStringLiteral("affollato.pdf"));
    const ReportDocument document = crowdedDocument();
    ASSERT_EQ(writeReportPDF(document, path), std::nullopt);
    const auto pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), ReportSheets(document).count());

    QString allText;
    for (int i = 0; i < pdf->numPages(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto page = pdf->page(i);
        // Every word the text layer holds lies inside the page's margins, where it is drawn.
        for (const auto& box : page->textList())
            EXPECT_TRUE(kInside.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box->boundingBox()))
                << box->text().toStdString() << " at " << box->boundingBox().top();
        allText += page->text(QRectF()).simplified() + QLatin1Char(' ');
    }
    for (const QString& reason : numbered(QStringLiteral("Motivo %1 del giudizio proposto"), 40))
        EXPECT_EQ(allText.count(reason), 1) << reason.toStdString();
    EXPECT_EQ(allText.count(QStringLiteral("Password firmware")), 1);
    EXPECT_EQ(allText.count(QStringLiteral("Nota per il cliente, riga 8")), 1);
}

TEST(ContinuationPages, APageThatFitsStaysOnePage)
{
    // A short report: three pages, none continued; eight photos add two more.
    ReportDocument document = bareDocument();
    EXPECT_EQ(ReportSheets(document).count(), 3);
    document.photos = richDocument(8).photos;
    EXPECT_EQ(ReportSheets(document).count(), 5);
}

// A block of fixed height, tagged so the test can tell the parts apart.
struct Bar {
    QString name;
    double height;
};

NodePtr bars(const std::vector<Bar>& list)
{
    std::vector<NodePtr> nodes;
    for (const Bar& bar : list)
        nodes.push_back(text(bar.name, printStyle(8), {1}));
    std::vector<NodePtr> sized;
    for (size_t i = 0; i < list.size(); ++i)
        sized.push_back(frame(nodes[i], -1, list[i].height));
    return vstack(0, HAlign::leading, sized);
}

// A section-like block of n rows of 10 points under a 10-point title.
FlowBlock rowsBlock(const QString& name, int rows)
{
    auto part = [name](int first, int end) {
        std::vector<Bar> list{{name + QStringLiteral(" title"), 10}};
        for (int i = first; i < end; ++i)
            list.push_back({name + QStringLiteral(" row %1").arg(i), 10});
        return bars(list);
    };
    return {part(0, rows), rows, part};
}

QStringList pageLines(const NodePtr& page)
{
    return drawnContent(page)->lines();
}

TEST(ContinuationPages, BreaksBetweenRowsAndKeepsTwoOnEachSide)
{
    struct Case {
        const char* name;
        std::vector<FlowBlock> blocks;
        double room;
        std::vector<int> linesPerPage;
    };
    const Case cases[] = {
        // 10 rows + title = 110; a room of 60 holds the title and 5 rows.
        {"long section over pages", {rowsBlock(QStringLiteral("A"), 10)}, 60, {6, 6}},
        // After a 40-point block and 5 of gap, 3 rows fit; the last 1 would be alone, so
        // the break moves up and two rows go on together.
        {"no lone row on the next page", {wholeBlock(bars({{QStringLiteral("lead"), 40}})),
                                          rowsBlock(QStringLiteral("B"), 4)}, 85, {1 + 3, 3}},
        // A 3-row section cannot break with two on each side: it moves whole.
        {"short section moves whole", {wholeBlock(bars({{QStringLiteral("lead"), 45}})),
                                       rowsBlock(QStringLiteral("C"), 3)}, 85, {1, 4}},
        {"whole block moves", {wholeBlock(bars({{QStringLiteral("one"), 50}})),
                               wholeBlock(bars({{QStringLiteral("two"), 50}}))}, 80, {1, 1}},
        {"everything fits", {rowsBlock(QStringLiteral("D"), 3), wholeBlock(nullptr),
                             wholeBlock(bars({{QStringLiteral("tail"), 10}}))}, 100, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<NodePtr> pages = flowOntoPages({5, c.blocks}, 515.28, c.room);
        std::vector<int> counts;
        QStringList all;
        for (const NodePtr& page : pages) {
            EXPECT_LE(page->measure(515.28).height(), c.room + 1e-9);
            const QStringList lines = pageLines(page);
            counts.push_back(int(lines.size()));
            all += lines;
        }
        EXPECT_EQ(counts, c.linesPerPage);
        // Nothing lost or doubled but the repeated titles.
        all.removeDuplicates();
        int expected = 0;
        for (const FlowBlock& block : c.blocks)
            expected += block.whole ? int(pageLines(block.whole).size()) : 0;
        EXPECT_EQ(all.size(), expected);
    }
}

} // namespace
