/*
 * Lays out report nodes at a given width and checks where their text and symbols land. Each test
 * builds a node, and drawn() measures it, paints it through a QPainter onto a PaintRecorder and
 * hands the recorder back. The tests then read the recorded texts, shapes and lines instead of
 * comparing pixels. Positions are in points and are compared with small tolerances, because they
 * come from font metrics and floating-point sums.
 */
#include "PaintRecorder.h"

#include "report/PDFBlocks.h"
#include "report/ReportLayout.h"

#include <QPainter>

#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::layout;

namespace {

constexpr double kWidth = 495.28;  // a section's content width on the page
const QChar kEllipsis(0x2026);

// The measured height becomes the height of the rectangle to draw in, so measure() has to run
// first and with the same width. The painter is ended before the recorder is returned, so callers
// read a finished recording.
std::unique_ptr<PaintRecorder> drawn(const NodePtr& node, double width = kWidth)
{
    auto recorder = std::make_unique<PaintRecorder>();
    QPainter painter(recorder.get());
    const QSizeF size = node->measure(width);
    node->draw(painter, QRectF(QPointF(0, 0), QSizeF(width, size.height())));
    painter.end();
    return recorder;
}

// The words are numbered from parola0, so a piece of text taken from the wrong place does not
// match the start of the value.
QString longText(int words)
{
    QStringList list;
    for (int i = 0; i < words; ++i)
        list << QStringLiteral("parola%1").arg(i);
    return list.join(QLatin1Char(' '));
}

TEST(PDFRowLayout, ValueWrapsToTwoLinesThenIsCut)
{
    struct Case {
        int words;
        int lines;
        bool cut;
    } cases[] = {{2, 1, false}, {12, 2, false}, {200, 2, true}};
    for (const Case& c : cases) {
        const QString value = longText(c.words);
        const auto recorder = drawn(PDFRow{QStringLiteral("Titolo"), value, RodadStatus::ok}.node());
        // The title is recorded first; taking it off leaves just the value's lines to count.
        QStringList lines = recorder->lines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("Titolo"));
        ASSERT_EQ(lines.size(), c.lines) << c.words;
        EXPECT_EQ(lines.last().endsWith(kEllipsis), c.cut) << c.words;
        // The lines are joined again with the space lost at each wrap. The last eight characters
        // are left out of the comparison, which allows for differences close to the cut.
        const QString shown = lines.join(QLatin1Char(' ')).remove(kEllipsis);
        EXPECT_TRUE(value.startsWith(shown.left(shown.size() - 8))) << shown.toStdString();
    }
}

TEST(PDFRowLayout, ValueStaysClearOfTheTitleColumnAndTheSymbol)
{
    for (const bool withStatus : {true, false}) {
        const PDFRow row{QStringLiteral("Titolo"), longText(200),
                         withStatus ? std::optional(RodadStatus::warning) : std::nullopt};
        const auto recorder = drawn(row.node());
        // Text 0 is the title. At least two more must follow, or the loop below would have too
        // little of the value to check.
        ASSERT_GE(recorder->texts.size(), 3u);
        // Title column 160 wide, 8 between, value, at least 4 of space (+ 8 and the symbol).
        const double valueLimit = kWidth - 8 - 4 - (withStatus ? 8 + 8.5 : 0);
        // The value starts at 160 + 8 = 168. Its right limit is 495.28 - 12 = 483.28 without a
        // symbol and 483.28 - 16.5 = 466.78 with one.
        for (size_t i = 1; i < recorder->texts.size(); ++i) {
            EXPECT_NEAR(recorder->texts[i].baseline.x(), 168, 0.01);
            EXPECT_LE(recorder->texts[i].baseline.x() + recorder->texts[i].width, valueLimit + 0.01);
        }
        // The symbol is the one shape a row draws, and its right edge meets the row's.
        ASSERT_EQ(recorder->shapes.size(), withStatus ? 1u : 0u);
        if (withStatus) {
            EXPECT_NEAR(recorder->shapes.front().bounds.right(), kWidth, 0.01);
        }
    }
}

TEST(TextLayout, LineLimitCutsAtTheEndOfTheLastAllowedLine)
{
    QStringList paragraphs;
    for (int i = 1; i <= 10; ++i)
        paragraphs << QStringLiteral("Riga %1").arg(i);
    const NodePtr notes = text(paragraphs.join(QLatin1Char('\n')), printStyle(8.5), {8});
    const QStringList lines = drawn(notes)->lines();
    // Ten paragraphs against a limit of eight: the eighth line gets the ellipsis although its own
    // words fit, since text follows it. The seventh stays as it was.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[6], QStringLiteral("Riga 7"));
    EXPECT_EQ(lines[7], QStringLiteral("Riga 8") + kEllipsis);

    // Eight lines exactly: nothing is cut.
    const NodePtr eight = text(paragraphs.mid(0, 8).join(QLatin1Char('\n')), printStyle(8.5), {8});
    EXPECT_EQ(drawn(eight)->lines().last(), QStringLiteral("Riga 8"));
}

TEST(TextLayout, AWordLongerThanTheLineBreaksInsideTheBox)
{
    // With no space to wrap at, the word has to be split between characters to stay within 200
    // points.
    const QString word(300, QLatin1Char('W'));
    const auto recorder = drawn(text(word, printStyle(13, QFont::Bold), {2}), 200);
    ASSERT_EQ(recorder->lines().size(), 2);
    EXPECT_TRUE(recorder->lines().last().endsWith(kEllipsis));
    EXPECT_LE(recorder->inkBounds().right(), 200.01);
}

TEST(StackLayout, YieldingChildGetsWhatTheOthersLeave)
{
    // Like the page header: a long name must leave room for the block on the right.
    const NodePtr right = text(QStringLiteral("REPORT DI VERIFICA"), printStyle(8, QFont::DemiBold));
    const NodePtr row = hstack(14, VAlign::center,
                               {yielding(text(longText(60), printStyle(13, QFont::Bold), {2})), spacer(), right});
    const auto recorder = drawn(row, 515.28);
    const QStringList lines = recorder->lines();
    // Two lines of the yielding name, cut at its limit, and one of the right-hand block, which is
    // not wrapped.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.last(), QStringLiteral("REPORT DI VERIFICA"));
    const double rightStart = recorder->texts.back().baseline.x();
    EXPECT_NEAR(rightStart + recorder->texts.back().width, 515.28, 0.05);  // text positions are in 1/64 points
    // The last text is the block itself, so the loop stops before it. The others must end at least
    // the stack's 14-point spacing to its left.
    for (size_t i = 0; i + 1 < recorder->texts.size(); ++i)
        EXPECT_LE(recorder->texts[i].baseline.x() + recorder->texts[i].width, rightStart - 14 + 0.01);
}

TEST(StackLayout, FirstBaselineAlignmentLinesUpTextsOfDifferentSizes)
{
    const NodePtr line = hstack(8, VAlign::firstBaseline,
                                {text(QStringLiteral("SEZIONE"), printStyle(8, QFont::Bold)), spacer(),
                                 text(QStringLiteral("etichetta"), printStyle(7))});
    const auto recorder = drawn(line);
    // The spacer records no text, so the two entries are the two labels.
    ASSERT_EQ(recorder->texts.size(), 2u);
    EXPECT_NEAR(recorder->texts[0].baseline.y(), recorder->texts[1].baseline.y(), 0.001);
}

} // namespace
