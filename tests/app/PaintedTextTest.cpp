/*
 * Holds PaintedText to what TextLabel does with the same words: the same line breaks, the same
 * height and the same pixels. Both sides get one font, black ink and a white image, so that any
 * difference comes from the wrapping or drawing. Further tests cover what a label comparison does
 * not show: words wider than the line, a limit on the number of lines, and text that must not
 * wrap. There, widths are measured from the words themselves with advance, which keeps the
 * expected breaks independent of the font's exact metrics.
 */
#include "app/brand/Typography.h"
#include "app/components/TextLabel.h"
#include "app/pages/PaintedText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace rodad;

namespace {

QFont testFont()
{
    return styleFont(TextStyle::callout);
}

// Width of the text on one line in the test font, with fractions; tests round it up to make a
// phrase fit or down to make it just too wide.
double advance(const QString& text)
{
    return QFontMetricsF(testFont()).horizontalAdvance(text);
}

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage labelImage(const QString& text, QSize size)
{
    TextLabel label(text);
    label.setFont(testFont());
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    // The image is a little taller than the text, so the label must start at the top as paint
    // does; centred, its lines would sit lower.
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.resize(size);
    QImage image = blank(size);
    // Leaving out DrawWindowBackground keeps the white of the image instead of the palette's
    // window colour, which paintedImage does not draw either.
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage paintedImage(const PaintedText& text, QSize size)
{
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    text.paint(painter, QPointF(0, 0), size.width());
    return image;
}

// Rows of the image holding any dark pixel.
int inkedRows(const QImage& image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// Counts fainter pixels than inkedRows, 200 against 160, so even the pale edge of a letter below
// the allowed height is noticed. An image without ink gives -1, which passes an upper limit, so
// callers also check that something was drawn.
int lastInkedRow(const QImage& image)
{
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200)
                return y;
        }
    }
    return -1;
}

// The line limit test expects lines that begin with "Il proprietario salva i suoi dati" and "con
// Time Machine", so changing these words means changing that test too.
const QString kSentence = QStringLiteral(
    "Il proprietario salva i suoi dati con Time Machine o su iCloud. Vexo Rodad non copia né legge i dati personali.");

} // namespace

// Painted rows must look exactly like the labels they replace: the same lines, the same
// height and the same pixels at every width.
TEST(PaintedText, WrapsAndDrawsLikeALabel)
{
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"sentence", kSentence},
        {"address with slashes", QStringLiteral("Rimuovilo dal suo account su https://www.icloud.com/find.")},
        {"new lines", QStringLiteral("uno\n\ndue tre quattro")},
        {"arrows and accents", QStringLiteral("Impostazioni di Sistema → Generali → Trasferisci o inizializza")},
    };
    for (const Case& c : cases) {
        const PaintedText painted(c.text, testFont());
        TextLabel label(c.text);
        label.setFont(testFont());
        // One PaintedText is asked for all widths in turn, so lines laid out for one width must
        // not be reused for the next.
        for (int width : {90, 160, 240, 420, 900}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            EXPECT_EQ(painted.lines(width), label.lines(width));
            const int height = painted.height(width);
            EXPECT_EQ(height, label.heightForWidth(width));
            // Four spare rows below the text make ink that runs past the reported height part of
            // the comparison.
            const QSize size(width, height + 4);
            EXPECT_EQ(paintedImage(painted, size), labelImage(c.text, size));
        }
        EXPECT_NEAR(painted.naturalWidth(), label.sizeHint().width(), 1.0) << c.name;
    }
}

TEST(PaintedText, WordWiderThanTheLineBreaksBetweenLettersAndStaysInside)
{
    const QString word = QStringLiteral("Precipitevolissimevolmente");
    const PaintedText painted(QStringLiteral("un ") + word, testFont());
    // Ten of the word's 26 letters, rounded down, so the word cannot fit on one line or even two
    // once "un" has taken the first.
    const int width = static_cast<int>(advance(QStringLiteral("Precipitev")));
    const QStringList lines = painted.lines(width);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.front(), QStringLiteral("un"));
    // Joined without a separator the pieces must give the word back: no hyphen is added and no
    // letter lost at a break.
    EXPECT_EQ(lines.mid(1).join(QString()), word);
    for (const QString& line : lines)
        EXPECT_LE(advance(line), width + 0.01) << line.toStdString();
    // Every line is drawn inside the height the text asked for.
    const int height = painted.height(width);
    const QImage image = paintedImage(painted, QSize(width, height + 20));
    EXPECT_LE(lastInkedRow(image), height);
    EXPECT_GT(inkedRows(image), 0);
    // A wide line again after the narrow one.
    EXPECT_EQ(painted.lines(2000), QStringList{QStringLiteral("un ") + word});
}

TEST(PaintedText, AtMostTheAllowedLinesTheLastOneCut)
{
    PaintedText painted(kSentence, testFont());
    painted.setMaximumLines(2);
    // Rounded up so that the phrase just fits: an advance of 201.3 gives 202. The next word,
    // "con", then has to start the second line.
    const int width = static_cast<int>(std::ceil(advance(QStringLiteral("Il proprietario salva i suoi dati"))));
    const QStringList lines = painted.lines(width);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.front(), QStringLiteral("Il proprietario salva i suoi dati"));
    // U+2026 is the single ellipsis character, and the line must still fit the width with it
    // included.
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("con Time Machine"))) << lines.back().toStdString();
    EXPECT_LE(advance(lines.back()), width + 0.01);
    const PaintedText uncut(kSentence, testFont());
    EXPECT_LT(painted.height(width), uncut.height(width));
    // Both lines drawn, nothing below them.
    const int height = painted.height(width);
    const QImage image = paintedImage(painted, QSize(width, height + 30));
    EXPECT_LE(lastInkedRow(image), height);
    // Ink in the lower half shows that the second line is really drawn and not only counted in the
    // height.
    EXPECT_GT(lastInkedRow(image), height / 2);

    // A text that fits is not cut.
    EXPECT_EQ(painted.lines(2000), QStringList{kSentence});
}

TEST(PaintedText, OneLineTextNeverWraps)
{
    // The last argument turns wrapping off, so even at a width of 10 the text stays whole and its
    // height does not depend on the width.
    const PaintedText painted(QStringLiteral("uno due tre"), testFont(), false);
    EXPECT_EQ(painted.lines(10), QStringList{QStringLiteral("uno due tre")});
    EXPECT_EQ(painted.height(10), painted.height(1000));
    EXPECT_NEAR(painted.naturalWidth(), advance(QStringLiteral("uno due tre")), 0.5);
    // Empty text takes no room at all: no lines, and a height of 0 and not that of one blank line.
    const PaintedText empty(QString(), testFont());
    EXPECT_EQ(empty.height(100), 0);
    EXPECT_TRUE(empty.lines(100).isEmpty());
}
