/*
 * Overfills a sample report with texts, lists and images far beyond normal size and checks that
 * the printed pages still hold together. Both tests start from the same builder: the first draws
 * each sheet into a recorder and measures the ink against the margins and the footer, the second
 * looks closely at the header of the second sheet. The checks read the recorded texts, shapes and
 * images, so no PDF file is written.
 */
#include "ReportFixture.h"

#include "engine/ModelFakes.h"
#include "report/ReportPages.h"
#include "report/ReportPalette.h"
#include "support/QtPrint.h"

#include "report/ReportPageFrame.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// Joins numbered copies of the word with spaces, so words("nota", 3) gives "nota0 nota1 nota2".
// Such text can wrap at its spaces, while the QString(n, character) values further down are one
// unbroken run with no space to wrap at.
QString words(const QString& word, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << word + QString::number(i);
    return list.join(QLatin1Char(' '));
}

// Everything an operator, a shop or a strange Mac could make too long.
ReportDocument extremeDocument()
{
    ReportDocument document = richDocument(0);
    SystemSnapshot& snapshot = document.snapshot;
    snapshot.device.marketingName = words(QStringLiteral("MacBookPro"), 60);
    snapshot.device.serial = QString(200, QLatin1Char('X'));
    snapshot.device.chip = words(QStringLiteral("chip"), 80);
    document.reference = words(QStringLiteral("riferimento"), 60);
    for (int i = 0; i < 12; ++i)
        snapshot.locks.push_back(makeItem(words(QStringLiteral("blocco"), 20), RodadStatus::problem, words(QStringLiteral("valore"), 40)));
    for (int i = 0; i < 15; ++i)
        snapshot.security.push_back(makeItem(QString(120, QLatin1Char('S')), RodadStatus::warning, QString(300, QLatin1Char('v'))));
    for (int i = 0; i < 30; ++i) {
        StartupItem item;
        item.label = QString(300, QLatin1Char('l'));
        item.programMissing = true;
        snapshot.startupItems.push_back(item);
    }
    for (int i = 0; i < 50; ++i)
        document.apps.push_back(makeApp(QString(250, QLatin1Char('a')), SignatureKind::invalid));
    for (CosmeticEntry& entry : document.cosmetic.entries) {
        entry.condition = Condition::damaged;
        entry.note = words(QStringLiteral("graffio"), 80);
    }
    for (TestEntry& entry : document.tests.entries) {
        entry.result = TestResult::failed;
        entry.note = QString(900, QLatin1Char('n'));
    }
    // Grading has to come after the locks, cosmetic entries and tests are filled in, because it
    // takes them as input; graded earlier, the proposal would not reflect the extreme values.
    document.suggested = grade(snapshot, document.cosmetic, document.tests);
    document.overrideReason = words(QStringLiteral("motivo"), 500);
    document.notes = words(QStringLiteral("nota"), 3000);
    ShopProfile& shop = document.shop;
    shop.name = words(QStringLiteral("Negozio"), 60);
    shop.address = QString(400, QLatin1Char('i'));
    shop.contact = words(QStringLiteral("contatto"), 80);
    shop.vat = QString(120, QLatin1Char('9'));
    shop.operatorName = words(QStringLiteral("Operatore"), 80);
    shop.disclaimer = words(QStringLiteral("avvertenza"), 900);
    shop.logo = logoImage(5000, 10);
    document.photos = {makePhoto(3, 900, 1), makePhoto(900, 3, 2), makePhoto(1, 1, 3)};
    return document;
}

TEST(BadInput, NothingLeavesThePageOrCoversTheFooter)
{
    const ReportDocument document = extremeDocument();
    // Guards the fixture itself: with only a few reasons the pages would fill less and the checks
    // below would prove little.
    ASSERT_GE(document.suggested.reasons.size(), 30);
    const int total = ReportSheets(document).count();
    // Too much for the three pages of the plan: they continue on further pages.
    ASSERT_GT(total, 4);
    // In points, from A4's height of 841.89 less 34 above and 28 below: the right edge is 40 +
    // 515.28 = 555.28 and the bottom edge 34 + 779.89 = 813.89.
    const QRectF inside(40, 34, 515.28, 841.89 - 34 - 28);
    for (int index = 0; index < total; ++index) {
        const auto page = drawnPage(document, index);
        const QRectF ink = page->inkBounds();
        EXPECT_GE(ink.left(), inside.left() - 0.01) << "page " << index + 1;
        EXPECT_GE(ink.top(), inside.top() - 0.01) << "page " << index + 1;
        EXPECT_LE(ink.right(), inside.right() + 0.01) << "page " << index + 1;
        EXPECT_LE(ink.bottom(), inside.bottom() + 0.01) << "page " << index + 1;

        // No text crosses the footer's rule.
        const auto rule = std::find_if(page->shapes.begin(), page->shapes.end(), [](const PaintRecorder::Shape& shape) {
            return shape.colour == reportRule() && std::abs(shape.bounds.height() - 0.5) < 1e-9;
        });
        ASSERT_NE(rule, page->shapes.end());
        for (const PaintRecorder::Text& text : page->texts) {
            // A text box must end above the rule or start below it, with 0.01 allowed for
            // rounding, so body text and the footer's own text both pass.
            EXPECT_TRUE(text.box.bottom() <= rule->bounds.top() + 0.01 || text.box.top() >= rule->bounds.bottom() - 0.01)
                << "page " << index + 1 << ": " << text.text.left(40).toStdString();
        }
        // The page still ends with its number.
        EXPECT_EQ(page->lines().last(), QStringLiteral("Pagina %1 di %2").arg(index + 1).arg(total));
    }
}

TEST(BadInput, LongShopTextsStayInTheHeader)
{
    const ReportDocument document = extremeDocument();
    const auto page = drawnPage(document, 1);
    const QStringList lines = page->lines();
    // Texts longer than a quarter of the page can hold are cut to fit it, the name's last
    // line ending with "…", and the settings window says so; the report block is intact.
    EXPECT_FALSE(reportFrameLengthWarning(document.shop).isEmpty());
    // The lines before this label are taken as the shop's part of the header. At least two must be
    // there, or the search for the cut mark would have next to nothing to look in.
    const qsizetype label = lines.indexOf(QStringLiteral("REPORT DI VERIFICA"));
    ASSERT_GT(label, 1);
    EXPECT_TRUE(lines.mid(0, label).join(QLatin1Char(' ')).contains(QChar(0x2026)));
    // The limit is 779.89 / 4, about 194.97 points.
    EXPECT_LE(reportHeaderNode(document.shop, document.reportID, document.date)->measure(515.28).height(),
              (841.89 - 34 - 28) / 4);
    EXPECT_EQ(lines[label + 1], QStringLiteral("VXR-20250303-K7QM"));
    ASSERT_EQ(page->images.size(), 1u);
    EXPECT_LE(page->images.front().target.width(), 120.01);
}

} // namespace
