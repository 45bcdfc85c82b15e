/*
 * Checks the shared widgets of the app by rendering them off screen and reading pixels, or by
 * asking them for sizes, lines and geometry. Expected positions are worked out here from the
 * widget's size and padding, so a change to those proportions has to be made in both places. The
 * panel test instead draws a reference shape with plain painter calls and compares the two images.
 * Tests that depend on text or letter shapes load the application fonts first.
 */
#include "app/brand/Typography.h"
#include "app/brand/SystemColors.h"
#include "app/components/Card.h"
#include "app/components/GradeBadge.h"
#include "app/components/Page.h"
#include "app/components/Panel.h"
#include "app/components/RingGauge.h"
#include "app/components/StatusPill.h"
#include "app/components/StatusRow.h"
#include "support/ImageDifference.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace rodad;

namespace {

// Allows each channel to be up to 19 levels off, which absorbs smoothing at the edges, and
// requires a nearly opaque pixel so that a faint trace of the tint does not count.
bool isTint(const QImage& image, QPointF at, const QColor& tint)
{
    const QColor pixel = image.pixelColor(at.toPoint());
    return pixel.alpha() > 200 && std::abs(pixel.red() - tint.red()) < 20 && std::abs(pixel.green() - tint.green()) < 20
           && std::abs(pixel.blue() - tint.blue()) < 20;
}

// Zero and anything below it become 0.001, so that a dot still marks the start, and anything above
// 1 becomes a full ring. NaN compares false with every number, so a clamp has to deal with it
// explicitly or by the order of its comparisons to end at the dot.
TEST(RingGauge, FractionIsClampedToADotAndAFullRing)
{
    const struct {
        double fraction;
        double drawn;
    } cases[] = {{-2, 0.001}, {0, 0.001}, {0.001, 0.001}, {0.5, 0.5}, {1, 1}, {1.3, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 0.001}, {std::numeric_limits<double>::infinity(), 1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RingGauge::drawnFraction(c.fraction), c.drawn) << c.fraction;
}

TEST(RingGauge, ProgressStartsAtTheTopAndRunsClockwise)
{
    const QColor tint(255, 0, 0);
    const double size = 100;
    // The stroke is a tenth of the size and lies wholly inside the widget, so its middle runs at
    // (100 - 10) / 2 = 45 from the centre.
    const double radius = (size - size * 0.1) / 2;
    // A point in the middle of the ring, by degrees clockwise from the top.
    auto onRing = [&](double degrees) {
        // Sine gives x and minus cosine gives y because y grows downwards: 0 degrees is (50, 5) at
        // the top, and 90 degrees is (95, 50) at the right.
        const double angle = degrees * M_PI / 180;
        return QPointF(size / 2 + radius * std::sin(angle), size / 2 - radius * std::cos(angle));
    };
    const struct {
        double fraction;
        std::vector<bool> tinted;   // at 0, 90, 135, 225 and 270 degrees
    } cases[] = {{0, {true, false, false, false, false}},
                 {0.5, {true, true, true, false, false}},
                 {1.3, {true, true, true, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        RingGauge gauge(c.fraction, QStringLiteral("50%"), QString(), size, tint);
        EXPECT_EQ(gauge.size(), QSize(100, 100));
        const QImage image = gauge.grab().toImage();
        // The angles keep clear of 180 degrees, where the half ring ends and the pixel would
        // depend on the shape of the line's end.
        const double angles[] = {0, 90, 135, 225, 270};
        for (size_t i = 0; i < std::size(angles); ++i)
            EXPECT_EQ(isTint(image, onRing(angles[i]), tint), c.tinted[i]) << angles[i];
    }
}

TEST(GradeBadge, BlockedShowsAWhiteLockOnRedAndNoLetter)
{
    loadApplicationFonts();
    const QColor red = systemColor(SystemColor::red);
    const double size = 64;
    for (Grade grade : kAllGrades) {
        SCOPED_TRACE(rawValue(grade).toStdString());
        GradeBadge badge(grade, size);
        EXPECT_EQ(badge.accessibleName(), gradeTitle(grade));
        const QImage image = badge.grab().toImage();
        // This point is halfway down the left side, outside the area where the letter or lock may
        // be, so it shows the badge's own colour.
        const QColor edge = image.pixelColor(QPoint(6, 32));
        const bool blocked = grade == Grade::blocked;
        EXPECT_EQ(isTint(image, QPointF(6, 32), red), blocked);
        EXPECT_GT(edge.alpha(), 200);
        // Something white is drawn on it, and only within its middle.
        int white = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.red() > 240 && pixel.green() > 240 && pixel.blue() > 240) {
                    ++white;
                    // The upright box from 13 to 51 and 11 to 55 leaves a margin around the mark.
                    // White pixels outside it would mean that the mark overflows or that the badge
                    // has a white background.
                    EXPECT_TRUE(x > 12 && x < 52 && y > 10 && y < 56) << x << "," << y;
                }
            }
        }
        EXPECT_GT(white, 60);
        if (blocked) {
            // The lock's body fills the centre: a letter would leave gaps there.
            EXPECT_GT(image.pixelColor(QPoint(32, 40)).red(), 240);
            EXPECT_GT(image.pixelColor(QPoint(32, 40)).blue(), 240);
        }
    }
    EXPECT_EQ(GradeBadge(Grade::blocked, 64).accessibleName(), QStringLiteral("Non vendibile finché il blocco è attivo"));
}

TEST(StatusRow, DetailShowsOnlyWhenPresentAndWraps)
{
    loadApplicationFonts();
    RodadItem item;
    item.title = QStringLiteral("Blocco attivazione");
    item.value = QStringLiteral("Attivo");
    item.status = RodadStatus::problem;
    item.symbol = QStringLiteral("lock.fill");

    StatusRow single(item);
    EXPECT_FALSE(single.showsDetail());
    EXPECT_EQ(single.pill()->text(), QStringLiteral("Attivo"));
    EXPECT_EQ(single.pill()->status(), RodadStatus::problem);

    item.detail = QStringLiteral("Il Mac è legato all'Apple ID del proprietario. Se lo inizializzi così, il nuovo "
                                 "proprietario non potrà usarlo. Il proprietario deve disattivare Dov'è.");
    StatusRow withDetail(item);
    // The three heights are ordered: no detail is lowest, a detail at 1200 adds to it, and the
    // same detail at 320 wraps onto more lines and is highest.
    EXPECT_TRUE(withDetail.showsDetail());
    const int narrow = withDetail.heightForWidth(320);
    const int wide = withDetail.heightForWidth(1200);
    EXPECT_GT(wide, single.heightForWidth(1200));
    EXPECT_GT(narrow, wide);

    // At a narrow width every word of the detail is drawn, on more lines.
    withDetail.resize(320, narrow);
    // Lines are broken for the current width, so the row must be resized before they are asked
    // for.
    const QStringList lines = withDetail.detailLines();
    EXPECT_GT(lines.size(), 2);
    // Joining the lines with single spaces must give back the exact text, which fails if a word is
    // dropped, split or replaced by an ellipsis.
    EXPECT_EQ(lines.join(QLatin1Char(' ')), item.detail);
    EXPECT_EQ(withDetail.titleLines().join(QLatin1Char(' ')), item.title);

    // Ink reaches the last line of the detail and stops inside the row; the pill stays
    // whole at the right edge.
    QImage image(withDetail.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    withDetail.render(&image);
    int lowestInk = -1;
    for (int y = 0; y < image.height(); ++y) {
        // The scan starts at x = 40 to leave out the symbol at the left, whose ink is not part of
        // the text being looked for. Rows go downwards, so the last assignment holds the lowest
        // one.
        for (int x = 40; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200)
                lowestInk = y;
        }
    }
    // The row keeps 6 pixels of padding at the bottom. With a height of 100 and a line height of
    // 16, the lowest ink must lie between 79 and 94: higher means the last line is missing, lower
    // means it runs into the padding.
    EXPECT_GT(lowestInk, narrow - 6 - QFontMetrics(styleFont(TextStyle::callout)).height());
    EXPECT_LT(lowestInk, narrow - 6 + 1);
    // QRect::right() is left + width - 1, so 319 is the last pixel of a row 320 wide.
    EXPECT_EQ(withDetail.pill()->geometry().right(), 319);
    EXPECT_EQ(withDetail.pill()->width(), withDetail.pill()->sizeHint().width());
}

TEST(StatusPill, KeepsItsNaturalSize)
{
    StatusPill pill(RodadStatus::ok, QStringLiteral("Non gestito"));
    EXPECT_EQ(pill.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // With the minimum equal to the natural size, a layout short of room has to take it from the
    // text beside the pill.
    EXPECT_EQ(pill.minimumSizeHint(), pill.sizeHint());
    StatusPill longer(RodadStatus::ok, QStringLiteral("Non gestito da nessuno"));
    EXPECT_GT(longer.sizeHint().width(), pill.sizeHint().width());
}

TEST(Page, ColumnIsAtMost880WideAndCentred)
{
    Page page(QStringLiteral("Batteria"), QStringLiteral("Stato e capacità"));
    page.addWidget(new Card);
    EXPECT_EQ(page.title(), QStringLiteral("Batteria"));
    page.show();
    for (int width : {1300, 700}) {
        SCOPED_TRACE(width);
        page.resize(width, 600);
        // Lets pending layout and resize events run; without this, the geometry read below could
        // still be that of the previous width.
        QTest::qWait(5);
        // The viewport is measured instead of the page because a scroll bar may take part of the
        // width.
        const int available = page.viewport()->width();
        const QRect column = page.column()->geometry();
        EXPECT_EQ(column.width(), std::min(available, Page::kMaximumColumnWidth));
        // With 1300 available, the column is 880 wide and starts at 210; with 700 it fills the
        // width and starts at 0. One pixel of slack covers an odd remainder.
        EXPECT_NEAR(column.left(), (available - column.width()) / 2, 1);
    }
}

} // namespace

TEST(Panel, CutFromItsCornersItMatchesTheWholeShapeDrawn)
{
    // Fixed colours keep the result independent of the desktop's own palette.
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(250, 250, 250));
    palette.setColor(QPalette::WindowText, Qt::black);
    struct Case {
        QRect rect;
        double radius;
        std::optional<QColor> fill;
    };
    // The second and third cases leave little between the corners: 31 - 2 * 12 = 7 pixels, and 18
    // - 2 * 8 = 2 pixels in height. A corner cut too large or placed wrongly would overlap its
    // neighbour there.
    const std::vector<Case> cases = {
        {QRect(3, 5, 300, 120), Card::kCornerRadius, std::nullopt},
        {QRect(0, 0, 31, 31), 12, QColor(0, 122, 255, 40)},
        {QRect(10, 2, 60, 18), 8, QColor(255, 59, 48)},
    };
    for (const Case& c : cases) {
        QImage cut(320, 140, QImage::Format_ARGB32_Premultiplied);
        cut.fill(Qt::white);
        QPainter painter(&cut);
        paintPanel(painter, c.rect, c.radius, palette, c.fill);
        painter.end();

        QImage whole(cut.size(), cut.format());
        whole.fill(Qt::white);
        QPainter reference(&whole);
        reference.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // A line one pixel wide is centred on its path, so the path is moved in by half a pixel to
        // cover whole pixels: for x from 3 to 303 it runs from 3.5 to 302.5. The radius shrinks by
        // the same half, which keeps the outer edge at the full radius.
        shape.addRoundedRect(QRectF(c.rect).adjusted(0.5, 0.5, -0.5, -0.5), c.radius - 0.5, c.radius - 0.5);
        reference.fillPath(shape, c.fill.value_or(palette.color(QPalette::Base)));
        // The outline is nearly transparent and goes on after the fill, so its colour mixes with
        // the fill beneath it; the other order would give a different edge.
        reference.setPen(QPen(primaryColor(palette, 0.08), 1));
        reference.drawPath(shape);
        reference.end();

        EXPECT_LE(fixtures::worstChannelDifference(cut, whole), 3) << c.rect.width() << "x" << c.rect.height();
    }
}
