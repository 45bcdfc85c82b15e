/*
 * Renders short Markdown sources and compares the resulting text blocks with what is expected of
 * them. A table covers the rules for whole lines: markers, levels, indents, margins and font
 * sizes. Other tests split a block into runs to check inline marks and links, compare the two
 * kinds of line ending, or lay the text out at a fixed width to see where wrapped lines start. The
 * last test calls the small parsing functions directly, with no document. Sizes are mostly written
 * as multiples of P, so they follow the base size.
 */
#include "app/InlineMarkdown.h"
#include "app/MarkdownRenderer.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace rodad;

namespace {

constexpr double P = 13;   // the base size the legal views use

// Selects which checks of the switch apply to a block; the text, size and indents are compared for
// every kind.
enum class Kind { paragraph, heading, rule, quote, item, code, blank };

struct Expected {
    QString text;
    Kind kind;
    double points = P;        // size of the block's first character
    // Where wrapped lines start, which is the block's left margin.
    double headIndent = 0;
    // Where the first line starts. It is smaller than headIndent for list items, whose marker
    // hangs to the left of their text.
    double firstIndent = 0;
};

struct Case {
    const char* name;
    QString source;
    std::vector<Expected> blocks;
};

// An empty block has no fragment, so its own character format is used. The cases of a lone "#" and
// of blank lines need this to have a font size to compare.
QTextCharFormat firstFormat(const QTextBlock& block)
{
    const auto fragment = block.begin();
    return fragment.atEnd() ? block.charFormat() : fragment.fragment().charFormat();
}

class MarkdownRendererTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the fixture, because rendered families and sizes are
    // compared and the application's fonts must be there by then. The plain tests at the end
    // handle only strings and do without it.
    static void SetUpTestSuite() { loadApplicationFonts(); }

    std::unique_ptr<QTextDocument> render(const QString& source)
    {
        return renderMarkdown(source, systemFont(P), m_palette);
    }

    // The same palette goes to the renderer and into the expected colours, so the tests do not
    // depend on the actual theme.
    QPalette m_palette;
};

// A rule is a line of text, 40 times U+2500. This string must stay above the table: both are set
// up at start-up in the order they are written, and the table copies it.
const QString rule40 = QString(40, QChar(0x2500));

// Markers are expected in their rendered form followed by a tab, so "3) parola" becomes "3." and a
// tab. Two leading blanks make one list level and an odd one is dropped, so 3 blanks give level
// one; a tab alone gives one level as well. Each level adds 18 to both indents: level zero has 22
// and 6, and level two has 22 + 36 = 58 and 6 + 36 = 42. Heading sizes shrink with the level: at P
// = 13 one hash gives 24.7 points, three give 16.9 and six give 13.
const std::vector<Case> cases = {
    {"seven hashes stay a paragraph", "####### parola", {{"####### parola", Kind::paragraph}}},
    {"hash glued to a word is text", "#parola", {{"#parola", Kind::paragraph}}},
    {"one hash alone is an empty heading", "#", {{"", Kind::heading, 1.9 * P}}},
    {"heading levels and trimming", "  ### Titolo  ", {{"Titolo", Kind::heading, 1.3 * P}}},
    {"level six", "###### Sei", {{"Sei", Kind::heading, 1.0 * P}}},
    {"numbered with a parenthesis", "3) parola", {{"3.\tparola", Kind::item, P, 22, 6}}},
    {"numbered with a dot", "12. parola", {{"12.\tparola", Kind::item, P, 22, 6}}},
    {"other digits count as numbers", "\u0661\u0662. arabo", {{"\u0661\u0662.\tarabo", Kind::item, P, 22, 6}}},
    {"number without a space is text", "1.parola", {{"1.parola", Kind::paragraph}}},
    {"checked task", "- [X] resto", {{"\u2611\tresto", Kind::item, P, 22, 6}}},
    {"open task", "+ [ ] da fare", {{"\u2610\tda fare", Kind::item, P, 22, 6}}},
    {"empty brackets are a bullet", "- []", {{"\u2022\t[]", Kind::item, P, 22, 6}}},
    {"tab gives level one", "\t- voce", {{"\u2022\tvoce", Kind::item, P, 40, 24}}},
    {"two spaces give level one", "  * voce", {{"\u2022\tvoce", Kind::item, P, 40, 24}}},
    {"one space stays at level zero", " - voce", {{"\u2022\tvoce", Kind::item, P, 22, 6}}},
    {"three spaces give level one", "   - voce", {{"\u2022\tvoce", Kind::item, P, 40, 24}}},
    {"four spaces give level two", "    - voce", {{"\u2022\tvoce", Kind::item, P, 58, 42}}},
    {"item keeps the blanks after its marker", "-   spazi", {{"\u2022\t  spazi", Kind::item, P, 22, 6}}},
    {"block markers inside an item stay text",
     "- # titolo\n- 1. uno\n- > citazione\n- [a]: b\n- ***",
     {{"\u2022\t# titolo", Kind::item, P, 22, 6},
      {"\u2022\t1. uno", Kind::item, P, 22, 6},
      {"\u2022\t> citazione", Kind::item, P, 22, 6},
      {"\u2022\t[a]: b", Kind::item, P, 22, 6},
      {"\u2022\t***", Kind::item, P, 22, 6}}},
    {"rules", "---\n***\n___", {{rule40, Kind::rule, 0.8 * P}, {rule40, Kind::rule, 0.8 * P}, {rule40, Kind::rule, 0.8 * P}}},
    {"spaced hyphens are a bullet", "- - -", {{"\u2022\t- -", Kind::item, P, 22, 6}}},
    {"quote drops one marker", ">> doppia", {{"> doppia", Kind::quote, P, 18, 18}}},
    {"fence keeps indentation and drops its language",
     "```swift\n  let a = 1\n```\ndopo",
     {{"  let a = 1", Kind::code, 0.9 * P, 14, 14}, {"dopo", Kind::paragraph}}},
    {"unclosed fence makes code to the end",
     "prima\n```\n    uno\n# due",
     {{"prima", Kind::paragraph}, {"    uno", Kind::code, 0.9 * P, 14, 14}, {"# due", Kind::code, 0.9 * P, 14, 14}}},
    {"blank lines", "a\n\nb", {{"a", Kind::paragraph}, {"", Kind::blank, 0.5 * P}, {"b", Kind::paragraph}}},
    {"empty text is one blank line", "", {{"", Kind::blank, 0.5 * P}}},
    {"final line break gives a final blank line", "a\n", {{"a", Kind::paragraph}, {"", Kind::blank, 0.5 * P}}},
    {"entities are decoded", "a &amp; b &#233; &#x2192; &bogus;", {{"a & b \u00e9 \u2192 &bogus;", Kind::paragraph}}},
    {"link shows its label only", "vedi [il sito](https://example.com) ora", {{"vedi il sito ora", Kind::paragraph}}},
};

TEST_F(MarkdownRendererTest, LinesBecomeBlocksWithTheirMarkersLevelsAndFonts)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = render(c.source);
        // Must stop the test when it fails, since the loop below takes one block for each expected
        // entry and would run past the end of the document. An empty source still has one block.
        ASSERT_EQ(document->blockCount(), static_cast<int>(c.blocks.size()));
        QTextBlock block = document->begin();
        for (const Expected& expected : c.blocks) {
            SCOPED_TRACE(expected.text.toStdString());
            EXPECT_EQ(block.text(), expected.text);
            const QTextBlockFormat format = block.blockFormat();
            const QFont font = firstFormat(block).font();
            EXPECT_NEAR(fontPoints(font), expected.points, 0.01);
            EXPECT_NEAR(format.leftMargin(), expected.headIndent, 0.01);
            // Qt counts the text indent from the left margin, so it is negative for a hanging
            // marker: an item at level two has 58 - 16 = 42.
            EXPECT_NEAR(format.leftMargin() + format.textIndent(), expected.firstIndent, 0.01);
            switch (expected.kind) {
            case Kind::heading:
                EXPECT_TRUE(font.bold());
                // Heading margins follow the base size and not the heading's own: 11.7 above and
                // 5.2 below at every level.
                EXPECT_NEAR(format.topMargin(), 0.9 * P, 0.01);
                EXPECT_NEAR(format.bottomMargin(), 0.4 * P, 0.01);
                break;
            case Kind::paragraph:
                EXPECT_FALSE(font.bold());
                EXPECT_NEAR(format.bottomMargin(), 0.35 * P, 0.01);
                break;
            case Kind::quote:
                EXPECT_TRUE(font.italic());
                EXPECT_EQ(firstFormat(block).foreground().color(), secondaryTextColor(m_palette));
                break;
            case Kind::item:
                EXPECT_NEAR(format.bottomMargin(), 2, 0.01);
                // One tab stop, the one that carries the text past the marker. Where the text
                // lands is measured in the test of wrapped lines.
                ASSERT_EQ(format.tabPositions().size(), 1);
                break;
            case Kind::code:
                EXPECT_EQ(font.family(), monospaceFamily());
                // Code blocks are expected in a fixed dark grey, unlike quotes, whose colour is
                // taken from the palette.
                EXPECT_EQ(firstFormat(block).foreground().color(), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
                break;
            case Kind::rule:
                EXPECT_NEAR(format.topMargin(), 4, 0.01);
                EXPECT_NEAR(format.bottomMargin(), 4, 0.01);
                break;
            case Kind::blank:
                // Blank lines keep plain single height, while every other kind uses a line
                // distance, as checked after the switch.
                EXPECT_EQ(format.lineHeightType(), QTextBlockFormat::SingleHeight);
                break;
            }
            if (expected.kind != Kind::blank) {
                EXPECT_EQ(format.lineHeightType(), QTextBlockFormat::LineDistanceHeight);
            }
            block = block.next();
        }
    }
}

TEST_F(MarkdownRendererTest, CrlfRendersLikeLf)
{
    // The sample has a heading, an item, a blank line, a quote, a fence and a paragraph. A
    // carriage return left behind would show up in a block's text or could keep the closing fence
    // from being recognised.
    const QString lf = QStringLiteral("# Titolo\n- voce\n\n> nota\n```\n  codice\n```\nfine");
    QString crlf = lf;
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const auto a = render(lf);
    const auto b = render(crlf);
    ASSERT_EQ(a->blockCount(), b->blockCount());
    // Only x is tested for the end. The equal block counts asserted above are what keeps y valid
    // for as long as x is.
    for (QTextBlock x = a->begin(), y = b->begin(); x.isValid(); x = x.next(), y = y.next()) {
        EXPECT_EQ(x.text(), y.text());
        EXPECT_EQ(x.blockFormat(), y.blockFormat());
        EXPECT_EQ(firstFormat(x), firstFormat(y));
    }
}

// A stretch of text within a block that has a single character format.
struct TextRun {
    QString text;
    QTextCharFormat format;
};

// Lists the block's fragments in text order. An empty block gives an empty list.
std::vector<TextRun> runs(const QTextBlock& block)
{
    std::vector<TextRun> result;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        result.push_back({it.fragment().text(), it.fragment().charFormat()});
    return result;
}

// The font and strike-out of the run holding exactly this text.
std::optional<QTextCharFormat> runFormat(const QTextBlock& block, const QString& text)
{
    // The text must match a whole run and the first match wins. If a word was split, or joined to
    // its neighbours, nothing is found, so the callers' ASSERT also checks where the format starts
    // and ends.
    for (const TextRun& run : runs(block)) {
        if (run.text == text)
            return run.format;
    }
    return std::nullopt;
}

TEST_F(MarkdownRendererTest, InlineMarkupInAHeadingFollowsTheHeadingSize)
{
    const auto document = render(QStringLiteral("## Prima *enfasi* e `codice`"));
    // Two hashes give 1.5 times the base, 19.5 points. Inline code takes its share of that size
    // and not of the base: 0.92 * 19.5 = 17.94.
    const double heading = 1.5 * P;
    const auto emphasis = runFormat(document->begin(), QStringLiteral("enfasi"));
    ASSERT_TRUE(emphasis);
    EXPECT_TRUE(emphasis->font().bold() && emphasis->font().italic());
    EXPECT_NEAR(fontPoints(emphasis->font()), heading, 0.01);
    const auto code = runFormat(document->begin(), QStringLiteral("codice"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->font().family(), monospaceFamily());
    // Code drops the heading's bold, while emphasis keeps it and adds italic.
    EXPECT_FALSE(code->font().bold());
    EXPECT_NEAR(fontPoints(code->font()), 0.92 * heading, 0.01);
}

TEST_F(MarkdownRendererTest, InlineMarkupInAParagraph)
{
    const auto document = render(QStringLiteral("testo **forte** e *lieve* e ***tutte*** e ~~via~~ e `a*b*c`"));
    const QTextBlock block = document->begin();
    // Marks disappear from the text, but the asterisks between backticks stay because code is not
    // searched for emphasis.
    EXPECT_EQ(block.text(), QStringLiteral("testo forte e lieve e tutte e via e a*b*c"));
    const auto strong = runFormat(block, QStringLiteral("forte"));
    const auto light = runFormat(block, QStringLiteral("lieve"));
    const auto both = runFormat(block, QStringLiteral("tutte"));
    const auto struck = runFormat(block, QStringLiteral("via"));
    const auto code = runFormat(block, QStringLiteral("a*b*c"));
    ASSERT_TRUE(strong && light && both && struck && code);
    EXPECT_TRUE(strong->font().bold() && !strong->font().italic());
    EXPECT_TRUE(!light->font().bold() && light->font().italic());
    EXPECT_TRUE(both->font().bold() && both->font().italic());
    EXPECT_TRUE(struck->fontStrikeOut());
    // Inline code is 0.92 * 13 = 11.96 points, slightly larger than the 11.7 of a code block.
    EXPECT_NEAR(fontPoints(code->font()), 0.92 * P, 0.01);
    // Inline code and struck text keep the normal text colour too; the grey belongs to code blocks
    // only.
    for (const TextRun& run : runs(block))
        EXPECT_EQ(run.format.foreground().color(), m_palette.color(QPalette::Text));
}

TEST_F(MarkdownRendererTest, LinksAreColouredUnderlinedAndNotFollowable)
{
    const auto document = render(QStringLiteral("Scrivi a [assistenza](mailto:a@example.com) o <https://example.com>"));
    int links = 0;
    for (const TextRun& run : runs(document->begin())) {
        // Links are recognised by their underline, so the count of 2 at the end also shows that no
        // other run is underlined.
        if (run.format.fontUnderline()) {
            ++links;
            EXPECT_EQ(run.format.foreground().color(), markdownLinkColour());
            // The look is that of a link, but the format holds no address, so a text view has
            // nothing to open.
            EXPECT_FALSE(run.format.isAnchor());
            EXPECT_TRUE(run.format.anchorHref().isEmpty());
        }
    }
    EXPECT_EQ(links, 2);
    EXPECT_EQ(document->begin().text(), QStringLiteral("Scrivi a assistenza o https://example.com"));
}

TEST_F(MarkdownRendererTest, WrappedItemLinesAlignWithTheTextAfterTheMarker)
{
    for (const QString& source : {QStringLiteral("- uno due tre quattro cinque sei sette otto nove dieci undici"),
                                  QStringLiteral("    - uno due tre quattro cinque sei sette otto nove dieci undici"),
                                  QStringLiteral("3. uno due tre quattro cinque sei sette otto nove dieci undici")}) {
        SCOPED_TRACE(source.toStdString());
        const auto document = render(source);
        // Narrow enough to wrap each of the three sources, which the check on the number of lines
        // confirms.
        document->setTextWidth(180);
        // Called for its effect and not its value: the size is known only once the text is laid
        // out, so the block's lines exist afterwards.
        document->documentLayout()->documentSize();
        const QTextBlock block = document->begin();
        QTextLayout* layout = block.layout();
        ASSERT_GE(layout->lineCount(), 2);
        // The first character after the tab: index 2 after a bullet and its tab, 3 after "3." and
        // its tab.
        const int afterTab = static_cast<int>(block.text().indexOf(QLatin1Char('\t'))) + 1;
        const double textStart = layout->lineAt(0).cursorToX(afterTab);
        // The first line's text and the second line must start at the same x, which is also the
        // left margin: 22 for the first and third source, 58 for the one with four blanks.
        EXPECT_NEAR(textStart, layout->lineAt(1).x(), 0.5);
        EXPECT_NEAR(layout->lineAt(1).x(), block.blockFormat().leftMargin(), 0.5);
    }
}

TEST(MarkdownParts, HeadingLevelAndListItem)
{
    EXPECT_EQ(markdownHeadingLevel(QStringLiteral("###### x")), 6);
    // Hashes with nothing after them still make a heading, but a tab does not count as the blank
    // that must follow them.
    EXPECT_EQ(markdownHeadingLevel(QStringLiteral("##")), 2);
    EXPECT_EQ(markdownHeadingLevel(QStringLiteral("#\tx")), std::nullopt);
    EXPECT_EQ(markdownHeadingLevel(QStringLiteral("x #")), std::nullopt);
    // Brackets with no text after them are not a task: the item is a bullet whose text is "[x]".
    // With a blank and a word behind them they become the ticked marker.
    EXPECT_EQ(parseListItem(QStringLiteral("- [x]")).value().text, QStringLiteral("[x]"));
    EXPECT_EQ(parseListItem(QStringLiteral("* [x] fatto")).value().marker, QStringLiteral("\u2611"));
    EXPECT_FALSE(parseListItem(QStringLiteral("-voce")).has_value());
    // A dot needs at least one digit in front of it to number an item.
    EXPECT_FALSE(parseListItem(QStringLiteral(". voce")).has_value());
    // Blanks and tabs add up. With a tab worth two blanks, this is 1 + 2 + 1 = 4, and half of that
    // is level 2.
    EXPECT_EQ(markdownListLevel(QStringLiteral(" \t - x")), 2);
}

} // namespace
