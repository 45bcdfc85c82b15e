/*
 * Tests how text is broken into lines, measured and drawn by the label, the text block and the
 * link button. Expected widths are computed with the same font the labels get, so the checks do
 * not depend on fixed text widths, and small tolerances absorb rounding. Tests take a width from a
 * few words, ask for lines and height at that width and, where drawing matters, paint black on
 * white and look for ink. Line breaks are checked both ways: no line too wide, and none that could
 * have held more.
 */
#include "app/brand/Typography.h"
#include "app/components/TextLabel.h"
#include "app/pages/LinkButton.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// The interface's own face: whatever default font the machine has (Noto Sans, say) is not
// what the labels show.
QFont testFont()
{
    // The fonts are loaded before the family is asked for. A size in pixels keeps the metrics
    // independent of the screen's resolution.
    loadApplicationFonts();
    QFont font(interfaceFamily());
    font.setPixelSize(14);
    return font;
}

double advance(const QString& text)
{
    return QFontMetricsF(testFont()).horizontalAdvance(text);
}

// Rows of the image holding any dark pixel.
std::vector<int> inkedRows(const QImage& image)
{
    // Each row is listed once and in ascending order, which the counting of bands below relies on.
    // The threshold of 128 leaves out faint smoothed edges.
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

int inkedLeft(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128)
                return x;
        }
    }
    return -1;
}

QImage rendered(TextLabel& label, QSize size)
{
    label.resize(size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The text is made black whatever the theme, or light letters would not count as ink. The
    // label keeps this size and palette afterwards.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.render(&image);
    return image;
}

} // namespace

TEST(TextLabel, BreaksAtWordsLettersAndNewLines)
{
    struct Case {
        const char* name;
        QString text;
        double width;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"fits on one line", QStringLiteral("uno due tre"), advance(QStringLiteral("uno due tre")) + 1,
         {QStringLiteral("uno due tre")}},
        {"breaks after the last word that fits", QStringLiteral("uno due tre quattro"),
         advance(QStringLiteral("uno due tre")) + 1, {QStringLiteral("uno due tre"), QStringLiteral("quattro")}},
        // Trailing spaces hang past the edge: "uno due" fits exactly.
        {"a space at the edge does not push a word down", QStringLiteral("uno due tre"),
         advance(QStringLiteral("uno due")), {QStringLiteral("uno due"), QStringLiteral("tre")}},
        {"a path breaks after its slashes", QStringLiteral("/usr/local/bin/agente"),
         advance(QStringLiteral("/usr/local/")), {QStringLiteral("/usr/local/"), QStringLiteral("bin/"), QStringLiteral("agente")}},
        {"new lines break and keep an empty line", QStringLiteral("uno\n\ndue"), 1000,
         {QStringLiteral("uno"), QString(), QStringLiteral("due")}},
    };
    for (const Case& c : cases) {
        TextLabel label(c.text);
        label.setFont(testFont());
        label.setContentsMargins(3, 0, 5, 0);
        // The margins of 3 and 5 take 8 pixels from the width, so they are added to what the text
        // needs: for 70.3 the label gets 71 + 8 = 79.
        const int width = static_cast<int>(std::ceil(c.width)) + 8;
        EXPECT_EQ(label.lines(width), c.lines) << c.name;
        const double lineHeight = QFontMetricsF(testFont()).height();
        // The tolerance grows by a pixel a line, so three lines may be off by 4. The empty line
        // between two line breaks counts like the others.
        EXPECT_NEAR(label.heightForWidth(width), c.lines.size() * lineHeight, c.lines.size() + 1.0) << c.name;
    }
}

// The long word starts on a line of its own instead of filling up the one that holds "un", and is
// then cut wherever the width ends.
TEST(TextLabel, WordLongerThanTheLineBreaksBetweenLetters)
{
    const QString word = QStringLiteral("Precipitevolissimevolmente");
    TextLabel label(QStringLiteral("un ") + word);
    label.setFont(testFont());
    const int width = static_cast<int>(advance(QStringLiteral("Precipitev")));
    const QStringList lines = label.lines(width);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.front(), QStringLiteral("un"));
    EXPECT_EQ(lines.mid(1).join(QString()), word);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        EXPECT_LE(advance(lines[i]), width + 0.01) << lines[i].toStdString();
        // As many letters as fit: one more would not.
        if (i + 1 < lines.size()) {
            EXPECT_GT(advance(lines[i] + lines[i + 1].front()), width) << lines[i].toStdString();
        }
    }
}

// A name from outside of a megabyte shows its beginning, never cut inside a letter.
TEST(TextLabel, ShowsAtMostTheLimitOfATextFromOutside)
{
    const QString limit(kShownTextLimit, QLatin1Char('x'));
    // Two UTF-16 units. Placed after limit - 1 letters, the first would fall inside the limit and
    // the second outside, so the pair is left out and the ellipsis follows one letter short of the
    // limit.
    const QString smile = QStringLiteral("\U0001F600");
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"a short text stays whole", QStringLiteral("Apple M2 Pro"), QStringLiteral("Apple M2 Pro")},
        {"exactly the limit stays whole", limit, limit},
        {"a word of a million letters", QString(1'000'000, QLatin1Char('x')), limit + QChar(0x2026)},
        {"a letter across the limit is left out whole", limit.left(kShownTextLimit - 1) + smile.repeated(4),
         limit.left(kShownTextLimit - 1) + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownText(c.text), c.shown) << c.name;
        TextLabel label(c.text);
        label.setFont(testFont());
        // A break at a space drops the space, so this join relies on the one case with spaces
        // fitting on a single line at 200 pixels.
        EXPECT_EQ(label.lines(200).join(QString()), c.shown) << c.name;
        EXPECT_EQ(label.text(), c.text) << c.name << ": the label keeps the whole text";
    }
}

// Each change comes after the label has already answered for the old text or font, so an answer
// kept from before would show.
TEST(TextLabel, AnswersFollowTheTextAndTheFont)
{
    TextLabel label(QStringLiteral("uno due tre quattro cinque"));
    label.setFont(testFont());
    const int narrow = static_cast<int>(advance(QStringLiteral("quattro"))) + 2;
    const int tall = label.heightForWidth(narrow);
    EXPECT_GT(tall, label.heightForWidth(1000));
    EXPECT_EQ(label.sizeHint().width(), static_cast<int>(std::ceil(advance(label.text()))));

    label.setText(QStringLiteral("uno"));
    EXPECT_LT(label.heightForWidth(narrow), tall);
    EXPECT_EQ(label.lines(narrow), QStringList{QStringLiteral("uno")});

    QFont bigger = testFont();
    bigger.setPixelSize(28);
    const int small = label.sizeHint().height();
    label.setFont(bigger);
    EXPECT_GT(label.sizeHint().height(), small + 10);

    label.setText(QString());
    // No text means no lines and no height, unlike an empty line between two line breaks, which
    // keeps its place.
    EXPECT_EQ(label.heightForWidth(narrow), 0);
    EXPECT_TRUE(label.lines(narrow).isEmpty());
}

// The last argument turns wrapping off: a width of 10 pixels changes nothing, and the minimum
// equals the hint, which tells a layout not to squeeze the text.
TEST(TextLabel, OneLineLabelNeverWraps)
{
    TextLabel label(QStringLiteral("uno due tre"), nullptr, false);
    label.setFont(testFont());
    EXPECT_FALSE(label.hasHeightForWidth());
    EXPECT_EQ(label.lines(10), QStringList{QStringLiteral("uno due tre")});
    EXPECT_EQ(label.minimumSizeHint(), label.sizeHint());
}

TEST(TextLabel, DrawsEveryLineInsideItsHeightAndHonoursAlignment)
{
    // No letter with a dot: each line is one band of ink.
    TextLabel label(QStringLiteral("uno due tre quattro cento otto"));
    label.setFont(testFont());
    const int width = static_cast<int>(advance(QStringLiteral("quattro cento"))) + 2;
    const int height = label.heightForWidth(width);
    ASSERT_EQ(label.lines(width).size(), 3);
    // Drawn into a taller box with the default vertical centring.
    const QImage image = rendered(label, QSize(width, height + 40));
    const std::vector<int> rows = inkedRows(image);
    ASSERT_FALSE(rows.empty());
    // Of the 40 extra pixels, centring puts 20 above the text and 20 below; one is allowed for
    // rounding.
    EXPECT_GE(rows.front(), 20 - 1);
    EXPECT_LE(rows.back(), 20 + height);
    // Three bands of ink separated by blank rows.
    int bands = 1;
    // A row that does not directly follow the one before opens a new band: 21, 22, 23, 40, 41 has
    // one jump and so two bands.
    for (std::size_t i = 1; i < rows.size(); ++i)
        bands += rows[i] != rows[i - 1] + 1;
    EXPECT_EQ(bands, 3);

    label.setText(QStringLiteral("uno due"));
    label.setAlignment(Qt::AlignRight | Qt::AlignTop);
    const QImage right = rendered(label, QSize(300, height));
    // The ink should begin where the free room ends: a text 50 wide starts at 250 when aligned
    // right and at 125 when centred. The 3 pixels cover the room a letter keeps on its own left
    // side.
    EXPECT_NEAR(inkedLeft(right), 300 - advance(label.text()), 3);
    label.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QImage centred = rendered(label, QSize(300, height));
    EXPECT_NEAR(inkedLeft(centred), (300 - advance(label.text())) / 2, 3);
}

TEST(TextLabel, SelectableTextCanStillBeSelected)
{
    TextLabel label(QStringLiteral("C02XK1ZZJGH5"));
    label.setFont(testFont());
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    label.resize(label.sizeHint());
    // The selection is made with mouse events on a real window, so the label has to be exposed
    // before they are sent. Press, move and release run at half height from one edge to the other,
    // so the whole text must come out selected.
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    const int y = label.height() / 2;
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(1, y));
    QTest::mouseMove(&label, QPoint(label.width() - 1, y));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(label.width() - 1, y));
    EXPECT_EQ(label.selectedText(), label.text());
}

TEST(TextBlock, DrawnCentredBothWays)
{
    const TextBlock text(QStringLiteral("Funziona"), testFont(), false);
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    drawCentred(painter, text, QRectF(20, 10, 160, 40));
    painter.end();
    const std::vector<int> rows = inkedRows(image);
    ASSERT_FALSE(rows.empty());
    int right = -1;
    for (int x = image.width() - 1; x >= 0 && right < 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                right = x;
                break;
            }
        }
    }
    // Equal room left and right of the ink, and the letters around the middle line.
    EXPECT_NEAR(inkedLeft(image) - 20, 180 - 1 - right, 3);
    // The rectangle runs from 10 to 50, so its middle is 30. Letters do not fill a line evenly
    // above and below, hence the 4 pixels.
    EXPECT_NEAR((rows.front() + rows.back()) / 2.0, 30, 4);
}

TEST(TextBlock, AtMostSomeLinesTheLastCutWithAnEllipsis)
{
    TextBlock text(QStringLiteral("uno due tre quattro cinque sei sette otto nove dieci"), testFont());
    const double width = advance(QStringLiteral("quattro cinque")) + 1;
    const QStringList all = text.lines(width);
    ASSERT_GE(all.size(), 4);
    const double allHeight = text.height(width);

    text.setMaximumLines(2);
    const QStringList cut = text.lines(width);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0], all[0]);
    EXPECT_TRUE(cut[1].endsWith(QChar(0x2026))) << cut[1].toStdString();
    // Without the ellipsis, a single character, the cut line must be a beginning of the full
    // second line; a space left before the ellipsis is ignored.
    EXPECT_TRUE(all[1].startsWith(cut[1].chopped(1).trimmed())) << cut[1].toStdString();
    EXPECT_LE(advance(cut[1]), width + 0.5);
    EXPECT_LT(text.height(width), allHeight);

    // Room for every line: nothing is cut.
    text.setMaximumLines(10);
    EXPECT_EQ(text.lines(width), all);
}

TEST(TextBlock, EvenlySpacedLinesAreOneLineSpacingApart)
{
    TextBlock text(QStringLiteral("uno\ndue\ntre"), testFont());
    text.setEvenlySpaced(true);
    // The distance here is lineSpacing(), the font's height plus its leading; without the setting
    // the other tests expect height() for each line.
    EXPECT_NEAR(text.height(1000), 3 * QFontMetricsF(testFont()).lineSpacing(), 0.01);
}

// Texts from outside can be one word of any length, or a paragraph of thousands of words:
// every letter kept, every line within the width and as full as it can be.
TEST(TextBlock, VeryLongWordsAndParagraphsBreakLikeShortOnes)
{
    struct Case {
        const char* name;
        QString text;
        QString separator;
    };
    const QString word = QStringLiteral("Precipitevolissimevolmente");
    const std::vector<Case> cases = {
        {"one word of 200,000 letters", word.repeated(200000 / word.size() + 1), QString()},
        {"a paragraph of 4,000 words", (word + QLatin1Char(' ')).repeated(4000).trimmed(), QStringLiteral(" ")},
        // No letter tells the direction: Qt would look for one through the whole text.
        {"a paragraph of 20,000 numbers", QStringLiteral("4378 ").repeated(20000).trimmed(), QStringLiteral(" ")},
    };
    // Room for one long word and part of a second, so the paragraph of words gets one word a line,
    // while the single word is cut between letters.
    const double width = advance(QStringLiteral("Precipitevolissimevolmente Precipit"));
    for (const Case& c : cases) {
        const TextBlock text(c.text, testFont());
        const QStringList lines = text.lines(width);
        ASSERT_GT(lines.size(), 1) << c.name;
        EXPECT_EQ(lines.join(c.separator), c.text) << c.name;
        EXPECT_GE(lines.size(), static_cast<qsizetype>(advance(c.text) / width)) << c.name;
        // Samples every 97th line and stops before the last, which has no next line to take a
        // letter or word from.
        for (qsizetype i = 0; i + 1 < lines.size(); i += 97) {
            EXPECT_LE(advance(lines[i]), width + 0.01) << c.name << " line " << i;
            // What the line would have had to hold next: one more letter inside a word, or the
            // next whole word in a paragraph. It must not fit, or the line was broken too early.
            const QString more = c.separator.isEmpty() ? lines[i] + lines[i + 1].front()
                                                       : lines[i] + c.separator + lines[i + 1].section(c.separator, 0, 0);
            EXPECT_GT(advance(more), width) << c.name << " line " << i;
        }
        EXPECT_NEAR(text.height(width), lines.size() * QFontMetricsF(testFont()).height(), lines.size() + 1.0)
            << c.name;

        // Its first lines are drawn.
        QImage image(static_cast<int>(width) + 2, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        text.draw(painter, QPointF(0, 0), width);
        painter.end();
        const std::vector<int> rows = inkedRows(image);
        ASSERT_FALSE(rows.empty()) << c.name;
        EXPECT_LE(rows.front(), 5) << c.name;
        // Ink this low in an image 60 pixels high shows that drawing went on past the first line.
        EXPECT_GE(rows.back(), 50) << c.name;
    }
}

TEST(TextBlock, AnAddressMovesWholeToTheNextLine)
{
    struct Case {
        const char* name;
        QString address;
    };
    const Case cases[] = {
        {"web address", QStringLiteral("https://www.icloud.com/find")},
        {"address with a path and a hyphen", QStringLiteral("https://www.example.com/vexo-rodad/supporto")},
        {"address without a scheme", QStringLiteral("www.example.com/vexo-rodad")},
        {"mail address", QStringLiteral("assistenza@vexo-tech.example.com")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("Il proprietario lo rimuove dal suo account su ") + c.address
                             + QStringLiteral(". Poi riavvia il Mac.");
        const TextBlock block(text, testFont());
        const QString ended = c.address + QLatin1Char('.');
        // Every width from the address alone to the whole text: the address is on one
        // line, never cut after "https://", a slash or a hyphen.
        for (int width = static_cast<int>(std::ceil(advance(ended))); width <= advance(text) + 2; ++width) {
            const QStringList lines = block.lines(width);
            const bool whole = std::any_of(lines.begin(), lines.end(),
                                           [&](const QString& line) { return line.contains(ended); });
            ASSERT_TRUE(whole) << width << ": " << lines.join(QStringLiteral(" | ")).toStdString();
            for (const QString& line : lines)
                EXPECT_LE(advance(line), width + 0.01) << width << ": " << line.toStdString();
        }
        // Narrower than the address alone, it breaks between letters and shows them all.
        const double narrow = advance(c.address) / 2;
        const QStringList lines = block.lines(narrow);
        QString shown = lines.join(QString());
        // Spaces vanish where a line breaks at one, so they are removed from both sides and only
        // the letters are compared.
        shown.remove(QLatin1Char(' '));
        QString all = text;
        all.remove(QLatin1Char(' '));
        EXPECT_EQ(shown, all);
        for (const QString& line : lines)
            EXPECT_LE(advance(line), narrow + 0.01) << line.toStdString();
    }
    // Other words still break where they may.
    const TextBlock plain(QStringLiteral("grigio/argento e blu-notte"), testFont());
    // Here the hyphen is an allowed break, although the same sign inside an address is not.
    EXPECT_EQ(plain.lines(advance(QStringLiteral("grigio/argento e blu-")) + 1),
              (QStringList{QStringLiteral("grigio/argento e blu-"), QStringLiteral("notte")}));
}

TEST(LinkButton, MeasuresItsCurrentTextOnce)
{
    LinkButton link(QStringLiteral("Apri"), testFont());
    const QSize shortHint = link.sizeHint();
    EXPECT_NEAR(shortHint.width(), advance(QStringLiteral("Apri")) + 2, 1);
    // A new text is measured again, not answered from the first.
    link.setText(QStringLiteral("Apri la scheda del negozio"));
    EXPECT_NEAR(link.sizeHint().width(), advance(link.text()) + 2, 1);
    EXPECT_GT(link.sizeHint().width(), shortHint.width() + 50);
    // The same words elsewhere measure the same.
    EXPECT_EQ(LinkButton(QStringLiteral("Apri"), testFont()).sizeHint(), shortHint);
}
