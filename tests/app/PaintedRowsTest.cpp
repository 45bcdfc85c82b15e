/*
 * Renders rows, sections and photo tiles into images and checks their geometry against the pixels
 * found there. The tests size the widgets by hand, mostly with the height the widget itself asks
 * for, since no surrounding layout does it. The image starts in a colour chosen so that unpainted
 * or wrongly painted places stand out: white for text, black under a panel, magenta behind rounded
 * corners. Colours are then compared through near, with a tolerance that suits the edge or scaling
 * involved, and text is located by the rows that inkedRows returns.
 */
#include "app/brand/SystemColors.h"
#include "app/pages/CosmeticEntryRow.h"
#include "app/pages/FormSection.h"
#include "app/pages/PhotoTile.h"
#include "engine/ReportPhoto.h"
#include "support/PageFixtures.h"
#include "support/TempTree.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

QImage blank(QSize size, const QColor& colour = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Each channel may be off by the tolerance, limits included, and alpha is ignored: with 12, a
// channel of 100 accepts 88 to 112. A tolerance of 0 asks for exactly the same colour.
bool near(QRgb pixel, const QColor& colour, int tolerance = 12)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
           && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// Rows of the image, within the columns, where anything differs from white.
std::vector<int> inkedRows(const QImage& image, int left, int right)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x < right; ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                rows.push_back(y);
                // One differing pixel is enough, so a row is listed once. The rows come out from
                // top to bottom, which lets callers take back() as the lowest ink.
                break;
            }
        }
    }
    return rows;
}

// The hint is long enough to need several lines at 320 pixels, and the condition starts as not
// checked, which the symbol's colour test relies on.
CosmeticEntry longEntry()
{
    return {QStringLiteral("display"), QStringLiteral("Display"),
            QStringLiteral("Graffi, macchie, pixel difettosi, rivestimento antiriflesso, aloni e bruciature"),
            Condition::notChecked, QString()};
}

TEST(CosmeticEntryRow, LongHintWrapsAndTheRowGrowsToHoldIt)
{
    const CosmeticEntry entry = longEntry();
    CosmeticEntryRow row(entry);
    const int wide = 900;
    const int narrow = 320;
    EXPECT_GT(row.heightForWidth(narrow), row.heightForWidth(wide));

    row.resize(narrow, row.heightForWidth(narrow));
    // Showing the row and handling the pending events lets its children take their places before
    // their geometry is read.
    row.show();
    QCoreApplication::processEvents();
    const QStringList lines = row.shownLines();
    // The title and at least two lines of hint; with fewer the hint would not have wrapped and the
    // checks below would prove little.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.front(), entry.title);
    // Every word is drawn, none is cut.
    EXPECT_EQ(lines.mid(1).join(QLatin1Char(' ')), entry.hint);

    // The text lies between the symbol and the picker, and ends above the note.
    const QRect picker = row.picker()->geometry();
    const QRect note = row.noteField()->geometry();
    EXPECT_LE(picker.right(), narrow - 1);
    EXPECT_EQ(note.width(), narrow);
    // QRect::bottom() is the last row inside, so + 1 gives the first row below the note; the 2 is
    // the space left under it. A note ending at row 81 would mean a row 84 high.
    EXPECT_EQ(note.bottom() + 1 + 2, row.height());
    // inkedRows counts whatever is not pure white, so the row's own background must be white or
    // every row would count as text.
    QPalette palette = row.palette();
    palette.setColor(QPalette::Window, Qt::white);
    row.setPalette(palette);
    QImage image = blank(row.size());
    // Only the part left of the picker and above the note is rendered, and without DrawChildren,
    // so the ink found is what the row paints itself.
    row.render(&image, QPoint(), QRegion(0, 0, picker.left(), note.top()), QWidget::DrawWindowBackground);
    const std::vector<int> inked = inkedRows(image, 30, picker.left() - 8);
    ASSERT_FALSE(inked.empty());
    EXPECT_LT(inked.back(), note.top() - 4);
    // Ink below the picker shows that the hint really runs on past the first lines.
    EXPECT_GT(inked.back(), picker.bottom());
}

TEST(CosmeticEntryRow, SymbolIsPaintedInTheChosenConditionsColour)
{
    CosmeticEntryRow row(longEntry());
    row.resize(600, row.heightForWidth(600));
    // Looks for a single matching pixel in the 20 leftmost columns, down to the picker's lower
    // edge. The inside of the symbol has the plain colour; its smoothed edges are blends and need
    // not match.
    const auto symbolHas = [&row](const QColor& colour) {
        QImage image = blank(row.size());
        row.render(&image);
        for (int y = 0; y < row.picker()->geometry().bottom(); ++y) {
            for (int x = 0; x < 20; ++x) {
                if (near(image.pixel(x, y), colour, 4))
                    return true;
            }
        }
        return false;
    };
    // Red must be absent first, otherwise finding it after setEntry would prove nothing.
    EXPECT_FALSE(symbolHas(systemColor(SystemColor::red)));
    CosmeticEntry damaged = longEntry();
    damaged.condition = Condition::damaged;
    row.setEntry(damaged);
    EXPECT_TRUE(symbolHas(systemColor(SystemColor::red)));
    EXPECT_EQ(row.picker()->currentText(), QStringLiteral("Danneggiato"));
}

// A row of fixed height.
QWidget* block(int height)
{
    // Made without a parent; the section takes it into its panel in addRow, and the test reaches
    // that panel through parentWidget().
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}

TEST(FormSection, HairlinesLieMidwayBetweenRowsAndNowhereElse)
{
    FormSection section(QStringLiteral("Sezione"));
    QWidget* first = block(20);
    QWidget* second = block(30);
    auto* button = new QWidget;
    button->setFixedSize(60, 24);
    section.addRow(first);
    section.addRow(second);
    section.addRow(button, Qt::AlignLeft, 2);
    section.resize(400, section.sizeHint().height());
    section.show();
    QCoreApplication::processEvents();
    QWidget* panel = first->parentWidget();
    ASSERT_EQ(second->y(), first->geometry().bottom() + 1 + 13);
    EXPECT_EQ(button->y(), second->geometry().bottom() + 1 + 13 + 2);
    EXPECT_EQ(button->width(), 60);
    // Below the button come the 2 pixels asked for in addRow and then 4 of the panel's own
    // padding.
    EXPECT_EQ(panel->height(), button->geometry().bottom() + 1 + 2 + 4);

    QImage image = blank(panel->size(), Qt::black);
    panel->render(&image);
    const QColor base = panel->palette().color(QPalette::Base);
    std::vector<int> hairlines;
    // The middle column is clear of the 60 pixel button at the left, and the blocks paint nothing,
    // so only hairlines differ from the base colour. Two rows at each end are left out because of
    // the panel's edge.
    for (int y = 2; y < panel->height() - 2; ++y) {
        if (!near(image.pixel(panel->width() / 2, y), base, 0))
            hairlines.push_back(y);
    }
    // The gap of 13 splits into 6 free rows, the hairline and 6 more. The button's larger gap gets
    // its line at the same 6 below the row above.
    EXPECT_EQ(hairlines, (std::vector<int>{first->geometry().bottom() + 1 + 6, second->geometry().bottom() + 1 + 6}));
    // Across the rows' width, not under the panel's padding.
    const int y = hairlines.empty() ? 0 : hairlines.front();
    EXPECT_FALSE(near(image.pixel(12, y), base, 0));
    EXPECT_TRUE(near(image.pixel(11, y), base, 0));
}

TEST(PhotoTile, DrawsTheMiddleOfThePhotoCutToItsRoundedCell)
{
    TempTree tree;
    const QStringList files = fixtures::writePhotos(tree.path(), 1, QSize(1200, 600));
    ASSERT_EQ(files.size(), 1);
    const std::optional<ReportPhoto> photo = makeReportPhoto(files.front());
    ASSERT_TRUE(photo);
    const QImage original = photo->image();
    const QColor middle = original.pixelColor(original.width() / 2, original.height() / 2);
    const QColor outside = original.pixelColor(4, original.height() / 2);

    PhotoTile tile(*photo);
    for (const QSize size : {QSize(200, PhotoTile::kHeight), QSize(130, PhotoTile::kHeight)}) {
        SCOPED_TRACE(size.width());
        tile.resize(size);
        EXPECT_EQ(tile.shownPixmap().deviceIndependentSize().toSize(), size);
        const QColor magenta(255, 0, 255);
        QImage image = blank(size, magenta);
        // With no flags neither the window background nor children are drawn; the default flags
        // could cover the magenta that the corner checks look for.
        tile.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_TRUE(near(image.pixel(size.width() / 2, size.height() / 2), middle));
        // Scaled to fill the height: the top of the middle is the photo's background.
        EXPECT_TRUE(near(image.pixel(size.width() / 2, 2), outside));
        EXPECT_EQ(image.pixel(0, 0), magenta.rgb());
        EXPECT_EQ(image.pixel(size.width() - 1, size.height() - 1), magenta.rgb());
    }
}

} // namespace
