/*
 * Tests the row that draws a symbol followed by text, both by the geometry it reports and by the
 * pixels it leaves. Rows are rendered onto white and their ink is measured: where the test chooses
 * the colours, red and blue tell symbol from text; on real pages the blank columns between the two
 * are counted. A wrapping row is asked for its height at a width and resized to both before its
 * lines are read.
 */
#include "app/brand/Typography.h"
#include "app/components/SymbolText.h"
#include "engine/LockReader.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::pagetest;

namespace {

// Smoothed edges blend with white, yet red stays above blue in one ink and below it in the other,
// so each inked pixel can be assigned to symbol or text.
const QColor kSymbolInk(255, 0, 0);
const QColor kTextInk(0, 0, 255);

// Resizes the widget as a side effect, and callers read lines and rectangles at that size
// afterwards. DrawChildren alone leaves out the window background, so the white fill stays and
// cannot be mistaken for ink.
QImage rendered(QWidget& widget, QSize size)
{
    widget.resize(size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// White is 255. Full red gives a grey of 87 and full blue one of 39, so 235 takes in faint edges
// too: for red, about an eighth of coverage is enough.
bool inked(QRgb pixel)
{
    return qGray(pixel) < 235;
}

// The box of the pixels inked in one colour: red for the symbol, blue for the text.
QRect inkOf(const QImage& image, bool symbol)
{
    // Uniting an empty box with a pixel gives that pixel, so the box stays empty only if nothing
    // has the wanted colour.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (inked(pixel) && (qRed(pixel) > qBlue(pixel)) == symbol)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Columns with no ink between the first inked run from the left (the symbol) and the
// next ink (the text); -1 when there is no second run.
int blankColumnsAfterFirstInk(const QImage& image)
{
    const auto columnInked = [&](int x) {
        for (int y = 0; y < image.height(); ++y) {
            if (inked(image.pixel(x, y)))
                return true;
        }
        return false;
    };
    // Three walks along one index: over the left margin, over the symbol, over the gap. With ink
    // in columns 2 to 15 and again from 22, blankFrom is 16 and the result 6. The symbol has to be
    // inked in every column it spans, or a hole in it would be taken for the gap.
    int x = 0;
    while (x < image.width() && !columnInked(x))
        ++x;
    while (x < image.width() && columnInked(x))
        ++x;
    const int blankFrom = x;
    while (x < image.width() && !columnInked(x))
        ++x;
    return x < image.width() ? x - blankFrom : -1;
}

TEST(SymbolText, SymbolAndTextKeepOneGapInEveryVariant)
{
    const QString line = QStringLiteral("Il proprietario esce dall'Apple ID: Impostazioni di Sistema → il suo nome → Esci.");
    struct Case {
        const char* name;
        const char* symbol;
        TextStyle style;
        SymbolText::Wrap wrap;
        int width;  // 0: as wide as it asks
        bool severalLines;
    };
    const Case cases[] = {
        {"one line, wrapping", "1.circle", TextStyle::body, SymbolText::Wrap::wrap, 0, false},
        {"several lines", "questionmark.circle.fill", TextStyle::body, SymbolText::Wrap::wrap, 220, true},
        {"not wrapping", "archivebox.fill", TextStyle::callout, SymbolText::Wrap::noWrap, 0, false},
        {"large font, several lines", "exclamationmark.triangle.fill", TextStyle::largeTitle, SymbolText::Wrap::wrap,
         400, true},
        {"small font", "xmark.octagon.fill", TextStyle::caption, SymbolText::Wrap::wrap, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = styleFont(c.style);
        SymbolText row(QString::fromLatin1(c.symbol), line, font, kSymbolInk, kTextInk, c.wrap);
        const int width = c.width > 0 ? c.width : row.sizeHint().width();
        // A row that does not wrap has no height for a width, so its hint is used.
        const int height = c.wrap == SymbolText::Wrap::wrap ? row.heightForWidth(width) : row.sizeHint().height();
        const QImage image = rendered(row, QSize(width, height));
        EXPECT_EQ(row.shownLines().size() > 1, c.severalLines) << row.shownLines().join(" | ").toStdString();
        EXPECT_EQ(row.shownLines().join(QLatin1Char(' ')), line);

        // One rule: the text starts one symbol gap after the symbol, and the gap grows
        // with the letters.
        EXPECT_DOUBLE_EQ(row.textRect().left() - row.symbolRect().right(), symbolGap(font));
        EXPECT_GE(symbolGap(font), fontPoints(font) * 0.4);

        // right() is the last inked column, hence the extra 1 in the gap check below: ink ending
        // at 20 and starting again at 30 leaves 30 - 20 - 1 = 9 clear columns.
        const QRect symbol = inkOf(image, true);
        const QRect text = inkOf(image, false);
        ASSERT_FALSE(symbol.isEmpty());
        ASSERT_FALSE(text.isEmpty());
        // Never touching: clear columns between the inks, the gap less at most the
        // letters' own side bearing and the symbol's edge smoothing.
        EXPECT_GE(text.left() - symbol.right() - 1, symbolGap(font) - 2)
            << "symbol ink ends at " << symbol.right() << ", text ink starts at " << text.left();
        // A little taller than the letters, and centred on the first line.
        const QFontMetricsF metrics(font);
        EXPECT_GE(symbol.height(), metrics.capHeight());
        // Measured from the top of the text to the middle of its first line, not of the whole
        // block, so a symbol centred on several lines fails. A negative leading counts as zero.
        const double firstLineCentre =
            row.textRect().top() + std::max(0.0, std::ceil(metrics.leading())) + metrics.height() / 2;
        EXPECT_NEAR(symbol.top() + symbol.height() / 2.0, firstLineCentre, 1.5);
        // Everything inside the row.
        EXPECT_GE(symbol.top(), 0);
        EXPECT_LT(text.bottom(), height);
    }
}

TEST(SymbolText, AWrappingRowIsAsTallAsTheLinesItDraws)
{
    const QString text = QStringLiteral("Mancano 8 voci dello stato estetico: nel report risulteranno \"da verificare\".");
    SymbolText row(QStringLiteral("exclamationmark.triangle"), QString(), styleFont(TextStyle::callout),
                   QColor(255, 149, 0), QColor(255, 149, 0));
    // The text is set after construction, so the row must lay out and name itself anew.
    row.setText(text);
    EXPECT_EQ(row.accessibleName(), text);
    EXPECT_EQ(row.text(), text);
    // At this width the text takes one line, which the first case below confirms, so this is the
    // height of a single line.
    const int line = row.heightForWidth(2000);
    struct Case {
        int width;
        int lines;
    };
    for (const Case c : {Case{2000, 1}, Case{300, 2}, Case{160, 4}}) {
        SCOPED_TRACE(c.width);
        const int height = row.heightForWidth(c.width);
        row.resize(c.width, height);
        const QStringList lines = row.shownLines();
        EXPECT_EQ(lines.size(), c.lines) << lines.join(" | ").toStdString();
        // Every word is drawn, none is cut.
        EXPECT_EQ(lines.join(QLatin1Char(' ')), text);
        // One pixel per line is allowed for rounding: with lines of 20 pixels, four of them must
        // give at least 76.
        EXPECT_GE(height, c.lines * line - c.lines);
        EXPECT_GE(row.textRect().top(), 0);
        EXPECT_LE(row.textRect().bottom(), height);

        // Given more room the same ink shows: nothing was cut at the height it asked for.
        const auto inkedRows = [&](int given) {
            const QImage image = rendered(row, QSize(c.width, given));
            int rows = 0;
            for (int y = 0; y < image.height(); ++y) {
                // Symbol and text have the same colour here, so the symbol is kept out by
                // position: counting starts at the left edge of the text.
                for (int x = int(row.textRect().left()); x < image.width(); ++x) {
                    if (inked(image.pixel(x, y))) {
                        ++rows;
                        break;
                    }
                }
            }
            return rows;
        };
        const int fitted = inkedRows(height);
        EXPECT_GT(fitted, 0);
        EXPECT_EQ(fitted, inkedRows(height + 40));
    }
}

// Without wrapping the hint is also the minimum, so a layout is told not to squeeze the row below
// its text.
TEST(SymbolText, ARowThatDoesNotWrapAsksForItsWholeText)
{
    const QFont font = styleFont(TextStyle::callout);
    SymbolText row(QStringLiteral("archivebox.fill"), QString(), font, QColor(52, 199, 89), QColor(52, 199, 89),
                   SymbolText::Wrap::noWrap);
    const QString text = QStringLiteral("Report VXR-20261217-ABCD salvato anche nell'archivio.");
    row.setText(text);
    EXPECT_FALSE(row.hasHeightForWidth());
    const QSize hint = row.sizeHint();
    EXPECT_EQ(row.minimumSizeHint(), hint);
    EXPECT_GE(hint.width(), std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + symbolSide(font) + symbolGap(font));
    row.resize(hint);
    EXPECT_EQ(row.shownLines(), QStringList{text});
    EXPECT_LE(row.textRect().right(), hint.width());

    // A new text asks for its own width.
    row.setText(text + text);
    EXPECT_GT(row.sizeHint().width(), hint.width() + 100);
}

TEST(SymbolText, ALinkStaysWholeOnItsLine)
{
    // The last hand-over step, as the locks page shows it.
    const QString address = findMyRemovalAddress();
    ASSERT_TRUE(address.startsWith(QStringLiteral("https://")));
    const QString text =
        QStringLiteral("Se il Mac è già stato inizializzato ma resta bloccato, il proprietario lo rimuove dal suo "
                       "account su ")
        + address + QLatin1Char('.');
    const QFont font = styleFont(TextStyle::body);
    SymbolText row(QStringLiteral("4.circle"), text, font, Qt::black, Qt::black);
    const QFontMetricsF metrics(font);
    const int textLeft = int(symbolSide(font)) + symbolGap(font);
    const QString before = text.left(text.indexOf(address));
    // Room for every word before the address and its "https://", not for the rest.
    const int width = textLeft + int(std::ceil(metrics.horizontalAdvance(before + QStringLiteral("https://")))) + 2;
    // Guards the setup: if the whole address fitted on the first line, the test would prove
    // nothing about where the line breaks.
    ASSERT_LT(width, textLeft + metrics.horizontalAdvance(before + address));
    row.resize(width, row.heightForWidth(width));
    const QStringList lines = row.shownLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.back(), address + QLatin1Char('.'));
}

TEST(SymbolText, TheRealLinesKeepTheirSymbolApart)
{
    auto locksModel = readyModel(fixtures::macBookSnapshot());
    // No signatures in this model, so the startup page shows the line saying they cannot be
    // verified.
    auto startupModel = readyModel(fixtures::macBookSnapshot(), std::nullopt);
    ASSERT_TRUE(locksModel && startupModel);
    ShownPage locks(SidebarSection::locks, *locksModel);
    ShownPage startup(SidebarSection::startup, *startupModel);
    struct Case {
        QWidget* page;
        QString starts;
    };
    const Case cases[] = {
        {locks.page, QStringLiteral("Il proprietario esce dall'Apple ID")},
        {locks.page, QStringLiteral("Inizializza il Mac")},
        {startup.page, QStringLiteral("Su questo sistema non è possibile verificare la firma delle app.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starts.toStdString());
        SymbolText* found = nullptr;
        for (SymbolText* row : shown<SymbolText>(c.page)) {
            if (row->text().startsWith(c.starts))
                found = row;
        }
        ASSERT_TRUE(found);
        // An image without width or height is null and cannot be painted on.
        ASSERT_GT(found->width(), 0);
        ASSERT_GT(found->height(), 0);
        // Rendered at the size the page's layout gave the row, not resized as in rendered(), since
        // that layout is part of what is tested.
        QImage image(found->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        found->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The symbol first, then the gap, then the first letter.
        EXPECT_GE(blankColumnsAfterFirstInk(image), symbolGap(styleFont(TextStyle::body)) - 2);
    }
}

} // namespace
