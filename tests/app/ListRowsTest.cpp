/*
 * Measures list rows by painting them and looking at the pixels. At several widths a row is asked
 * for its height, drawn into a taller image, and its lowest drawn pixel is compared with that
 * height; its getters then tell how texts were wrapped or cut. The order matters: rendering
 * resizes the row and settles its layout, so the places of its child widgets are read only after
 * that. Two further tests cover the sharing of equal text blocks and the selection of a label with
 * the mouse.
 */
#include "app/brand/AppStyle.h"
#include "app/brand/Typography.h"
#include "app/components/TextLabel.h"
#include "app/pages/LinkButton.h"
#include "app/components/TextBlock.h"
#include "app/pages/SelectableText.h"
#include "app/pages/SignatureRow.h"
#include "app/pages/StartupRow.h"
#include "support/PageFixtures.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace rodad;

namespace {

// Compared with the wrapped lines joined by single blanks, so a word lost or cut at a line end
// would show.
const QString kNote = QStringLiteral("Il programma non esiste più: probabilmente è un residuo di un'app disinstallata.");

// A new QImage holds undefined pixels, so it must be filled before anything is measured on it. The
// format has no alpha, so untouched pixels stay exactly white.
QImage blank(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The last row of the image with anything drawn on it; -1 when it is blank.
int lowestInk(const QImage& image)
{
    // Scanning upwards, the first row with a pixel that is not pure white is the answer, and faint
    // antialiased edges count as ink. If a row of height 100 is drawn down to its last line, the
    // result is 99.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return y;
        }
    }
    return -1;
}

QImage rendered(QWidget& widget, QSize size)
{
    // The order is needed: the resize can post layout requests, and sending them before the render
    // gives the children their final places.
    widget.resize(size);
    QApplication::sendPostedEvents();
    QImage image = blank(size);
    // Without the window's background: only what the widget draws.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

StartupItem longItem(bool disabled = true)
{
    StartupItem item = fixtures::startupItem(
        QStringLiteral("com.example.a-very-long-launch-agent-label that keeps going and going.helper"),
        QStringLiteral("/Applications/Some Very Long Application Name.app/Contents/MacOS/Helpers/the-program"), false,
        true, disabled);
    return item;
}

} // namespace

TEST(TextBlock, SharedWhileShown)
{
    const QFont font = styleFont(TextStyle::caption);
    const auto first = TextBlock::shared(QStringLiteral("Utente"), font, false);
    EXPECT_EQ(TextBlock::shared(QStringLiteral("Utente"), font, false), first);
    // Changing only the flag or only the font must give another block, even for the same text.
    EXPECT_NE(TextBlock::shared(QStringLiteral("Utente"), font, true), first);
    EXPECT_NE(TextBlock::shared(QStringLiteral("Utente"), styleFont(TextStyle::body), false), first);
    EXPECT_EQ(TextBlock::shared(QStringLiteral("Utente"), font, false)->text(), QStringLiteral("Utente"));
}

// The height a row asks is what it draws: nothing below it, no empty band at its foot;
// long texts wrap or are cut in the middle, never clipped.
TEST(StartupRow, HeightWrappingAndCutPathAtEveryWidth)
{
    const QString program = longItem().program;
    for (bool divider : {false, true}) {
        StartupRow row(longItem());
        row.setDividerBelow(divider);
        const QFont caption = styleFont(TextStyle::caption);
        const QFontMetricsF programMetrics(monospacedFont(stylePoints(TextStyle::caption)));
        const int linkHeight = row.revealButton()->sizeHint().height();
        for (int width : {900, 620, 420, 300}) {
            SCOPED_TRACE(std::to_string(width) + (divider ? " with divider" : ""));
            const int height = row.heightForWidth(width);
            // The 30 spare rows catch whatever is drawn below the promised height; an image of
            // exactly that height would cut it off unseen.
            const QImage image = rendered(row, QSize(width, height + 30));
            if (divider) {
                // The divider is the last thing drawn, so ink must end on the row's final pixel
                // line.
                EXPECT_EQ(lowestInk(image), height - 1);
            } else {
                // Without a divider the lowest ink belongs to the link, somewhere inside its
                // height. With a link 16 high and a row of 100, it must lie from 80 to 99.
                EXPECT_LT(lowestInk(image), height);
                EXPECT_GE(lowestInk(image), height - 4 - linkHeight);
            }
            // The texts leave 34 points of the width free: 866 remain at 900 and 266 at 300. The
            // half point added in the checks below allows for fractional text widths.
            const int column = width - 34;
            const QStringList note = row.missingNoteLines();
            EXPECT_EQ(note.join(QLatin1Char(' ')), kNote);
            for (const QString& line : note)
                EXPECT_LE(QFontMetricsF(caption).horizontalAdvance(line), column + 0.5) << line.toStdString();
            const QString shown = row.shownProgram();
            EXPECT_LE(programMetrics.horizontalAdvance(shown), column + 0.5);
            // A path that fits must be shown whole. A cut one must hold the ellipsis U+2026 and
            // keep at least "/App" at the start and "gram" at the end.
            if (programMetrics.horizontalAdvance(program) <= column) {
                EXPECT_EQ(shown, program);
            } else {
                // Both ends stay: where the program lives and its name.
                EXPECT_TRUE(shown.contains(QChar(0x2026)));
                EXPECT_TRUE(shown.startsWith(program.left(4)));
                EXPECT_TRUE(shown.endsWith(program.right(4)));
            }
            const QRect label = row.label()->geometry();
            EXPECT_GE(label.left(), 34);
            EXPECT_LE(label.right(), width - 1);
            // The label must be exactly as high as its text needs at the width it was given; less
            // would clip lines and more would leave a gap.
            EXPECT_EQ(label.height(), row.label()->text().pixelHeight(label.width()));
            EXPECT_GE(row.revealButton()->geometry().top(), label.bottom());
            // 4 points below the link, and the hairline 10 further down.
            EXPECT_EQ(row.revealButton()->geometry().bottom() + 1 + 4 + (divider ? 11 : 0), height);
        }
        // Narrow, the label and the note wrap.
        EXPECT_GT(row.label()->text().lines(row.label()->geometry().width()).size(), 1);
        // The row still has the last width of the loop, 300. Both wrapping checks rely on the
        // narrowest width coming last.
        EXPECT_GT(row.missingNoteLines().size(), 1);
        EXPECT_LE(row.minimumSizeHint().width(), row.sizeHint().width());
    }
}

TEST(StartupRow, LabelSelectsWithTheMouse)
{
    QWidget window;
    window.resize(700, 200);
    // Two rows are needed because the first one gets its selectable label from a pointer move, and
    // the second has to be pressed without any.
    auto* hovered = new StartupRow(longItem(false), &window);
    hovered->setGeometry(0, 0, 700, hovered->heightForWidth(700));
    auto* pressed = new StartupRow(longItem(false), &window);
    pressed->setGeometry(0, 100, 700, pressed->heightForWidth(700));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString text = longItem().label;

    // The pointer over the label, as the window system sends it: the row hands over to a
    // selectable label where the text is drawn.
    const QRect area = hovered->label()->geometry();
    // Sent to the window handle, the event passes through Qt's own dispatch to the widget under
    // the pointer. That is why the row's coordinates are mapped to the window.
    QTest::mouseMove(window.windowHandle(), hovered->mapTo(&window, area.center()));
    QLabel* label = hovered->label()->label();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->geometry(), area);
    EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The drag starts one pixel inside the text and ends 60 pixels in, so the selection must be a
    // beginning of the label.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, hovered->mapTo(&window, area.topLeft() + QPoint(1, 5)));
    QTest::mouseMove(window.windowHandle(), hovered->mapTo(&window, area.topLeft() + QPoint(60, 5)));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, hovered->mapTo(&window, area.topLeft() + QPoint(60, 5)));
    EXPECT_TRUE(label->hasSelectedText());
    EXPECT_TRUE(text.startsWith(label->selectedText()));

    // A press with no pointer move before it reaches the row: the drag still selects.
    const QRect other = pressed->label()->geometry();
    // These events go straight to the row, in its own coordinates.
    QTest::mousePress(pressed, Qt::LeftButton, {}, other.topLeft() + QPoint(1, 5));
    QTest::mouseMove(pressed, other.topLeft() + QPoint(80, 5));
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, other.topLeft() + QPoint(80, 5));
    ASSERT_TRUE(pressed->label()->label());
    EXPECT_TRUE(pressed->label()->label()->hasSelectedText());
    EXPECT_TRUE(text.startsWith(pressed->label()->label()->selectedText()));
}

TEST(SignatureRow, HeightAndWrappingAtEveryWidth)
{
    const AppSignature app = fixtures::app(
        QStringLiteral("Una applicazione dal nome lunghissimo che non finisce mai e va a capo"), SignatureKind::invalid);
    SignatureRow row(app, QPixmap());
    const int linkHeight = row.revealButton()->sizeHint().height();
    for (int width : {900, 520, 300}) {
        SCOPED_TRACE(width);
        const int height = row.heightForWidth(width);
        const QImage image = rendered(row, QSize(width, height + 30));
        EXPECT_LT(lowestInk(image), height);
        EXPECT_GE(lowestInk(image), height - 4 - linkHeight);
        const QStringList explanation = row.explanationLines();
        EXPECT_EQ(explanation.join(QLatin1Char(' ')), signatureKindExplanation(SignatureKind::invalid));
        // The pill keeps its place at the right end of the title line.
        const QImage pillColumn = image.copy(width - 4, 0, 4, height);
        // A result of -1 would mean that the four rightmost columns are empty and the pill does
        // not reach the edge.
        EXPECT_GE(lowestInk(pillColumn), 0);
        EXPECT_EQ(row.revealButton()->geometry().bottom() + 1 + 4, height);
    }
    EXPECT_EQ(row.pillStatus(), RodadStatus::problem);
    EXPECT_EQ(row.pillText(), QStringLiteral("Firma non valida"));
    EXPECT_EQ(row.accessibleName(), app.name);
}
