/*
 * Checks the brand pieces of the app: symbols, colours, lockup, window icon, about panel, address
 * and version helpers, and the drawing of text fields. The drawing tests paint into an image and
 * count or compare pixels, mostly with a small tolerance, while the others compare returned
 * values. The symbol tests share a list of names read from the table in the source tree, so the
 * table and the drawing code are held to each other. Application-wide state, such as the palette,
 * is put back by the test that changes it, and the image plugin test needs a process where none is
 * loaded yet.
 */
#include "app/AppInfo.h"
#include "app/brand/AboutPanel.h"
#include "app/brand/AppIcon.h"
#include "app/brand/AppStyle.h"
#include "app/brand/BrandLockup.h"
#include "app/brand/BrandPalette.h"
#include "app/brand/BrandWordmark.h"
#include "app/brand/SymbolPaths.h"
#include "app/brand/Symbols.h"
#include "app/brand/Typography.h"
#include "engine/Records.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace rodad;

namespace {

// Share of pixels that carry colour, and whether all of them are the given hue.
struct Coverage {
    double share = 0;
    bool tintedOnly = true;
};

// Paints the symbol over a fully transparent 48 by 48 image, so whatever is opaque afterwards came
// from the symbol alone. An unknown name that draws nothing gives a share of 0, and tintedOnly
// then stays true because no pixel was looked at.
Coverage coverage(const QString& symbol, const QColor& colour)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSymbol(painter, symbol, QRectF(0, 0, 48, 48), colour);
    painter.end();
    Coverage result;
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Half-covered edge pixels are left out: their premultiplied colour is rounded at low
            // alpha, and reading it back could give a hue that is off by more than the tolerance.
            if (pixel.alpha() < 200)
                continue;
            ++painted;
            if (std::abs(pixel.red() - colour.red()) > 2 || std::abs(pixel.blue() - colour.blue()) > 2)
                result.tintedOnly = false;
        }
    }
    // The share is taken over all 2304 pixels, not over the symbol's own bounds, so a symbol drawn
    // far too small shows up as a low share.
    result.share = painted / double(image.width() * image.height());
    return result;
}

// Takes the first word of each line that begins with a lower-case letter or a digit; blank lines
// and lines starting with any other character are skipped. A failed open is recorded without
// stopping, and the list then comes back empty.
QStringList symbolTable()
{
    QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app/brand/symbols.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList names;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && (line.at(0).isLower() || line.at(0).isDigit()))
            names << line.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    }
    return names;
}

TEST(Symbols, EveryTableEntryDrawsAVisibleTintedShape)
{
    const QStringList names = symbolTable();
    // Without this, an empty or badly read table would let the loop below pass without checking a
    // single symbol.
    ASSERT_GT(names.size(), 60);
    const QColor tint(10, 132, 255);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(hasSymbol(name));
        const Coverage drawn = coverage(name, tint);
        // Of 2304 pixels, more than 4 percent means at least 93 painted, and less than 95 percent
        // means at most 2188. The first bound catches a blank or tiny shape, the second a square
        // filled from edge to edge.
        EXPECT_GT(drawn.share, 0.04);
        EXPECT_LT(drawn.share, 0.95);
        EXPECT_TRUE(drawn.tintedOnly);
    }
    EXPECT_FALSE(hasSymbol(QStringLiteral("no.such.symbol")));
    EXPECT_EQ(coverage(QStringLiteral("no.such.symbol"), tint).share, 0);
}

TEST(Symbols, RecordSymbolsAreInTheTable)
{
    const QStringList names = symbolTable();
    for (RodadStatus status : {RodadStatus::ok, RodadStatus::info, RodadStatus::unknown, RodadStatus::warning,
                               RodadStatus::problem})
        EXPECT_TRUE(names.contains(statusSymbol(status)));
    for (const char* machine : {"MacBook Pro", "iMac", "Mac mini", "Mac Studio", "Mac Pro", "Mac"}) {
        DeviceInfo device;
        device.machineName = QString::fromLatin1(machine);
        // The flag is derived from the name, so only "MacBook Pro" is a laptop here and the other
        // five names go through as desktops.
        device.isLaptop = device.machineName.contains(QLatin1String("Book"));
        EXPECT_TRUE(names.contains(device.symbolName())) << machine;
    }
}

TEST(Symbols, StatusSymbolsHaveTheirMarkCutOut)
{
    struct Mark {
        const char* name;
        QPointF hole;     // inside the mark: left transparent
        QPointF filled;   // inside the shape, away from the mark
    };
    // Points are fractions of a unit square with y growing downwards, so {0.5, 0.12} is in the
    // middle near the top. Moving a mark within its symbol means choosing these points again.
    const Mark marks[] = {
        {"checkmark.circle.fill", {0.44, 0.67}, {0.5, 0.12}},
        {"info.circle.fill", {0.5, 0.29}, {0.25, 0.5}},
        {"questionmark.circle.fill", {0.5, 0.75}, {0.2, 0.7}},
        {"exclamationmark.triangle.fill", {0.5, 0.5}, {0.3, 0.75}},
        {"xmark.octagon.fill", {0.5, 0.5}, {0.5, 0.15}},
    };
    for (const Mark& mark : marks) {
        SCOPED_TRACE(mark.name);
        const auto path = vectorSymbolPath(QString::fromLatin1(mark.name));
        // The path is optional and is dereferenced right below, so a missing one has to end the
        // test here.
        ASSERT_TRUE(path);
        // The mark must be a real hole in the path, not a second colour on top: the symbol is
        // painted in one tint, and the mark is visible only because the background shows through.
        EXPECT_FALSE(path->contains(mark.hole));
        EXPECT_TRUE(path->contains(mark.filled));
    }
    const auto lock = vectorSymbolPath(QStringLiteral("lock.fill"));
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->contains(QPointF(0.5, 0.7)));     // body
    EXPECT_TRUE(lock->contains(QPointF(0.29, 0.35)));   // shackle
    EXPECT_FALSE(lock->contains(QPointF(0.5, 0.3)));    // inside the shackle
}

TEST(Brand, PrintColoursAreFixed)
{
    EXPECT_EQ(reportBlue().name(), QStringLiteral("#0071e3"));
    EXPECT_EQ(reportIndigo().name(), QStringLiteral("#5e5ce6"));
    // name() gives only red, green and blue, so opacity needs a check of its own.
    EXPECT_EQ(reportBlue().alphaF(), 1.0f);
    // The gradient runs from the top left corner to the bottom right one: 10 + 100 and 20 + 50
    // give the end point (110, 70).
    const QLinearGradient gradient = reportBrandGradient(QRectF(10, 20, 100, 50));
    EXPECT_EQ(gradient.start(), QPointF(10, 20));
    EXPECT_EQ(gradient.finalStop(), QPointF(110, 70));
    // front() and back() below are not valid on an empty list, hence the assertion first.
    ASSERT_EQ(gradient.stops().size(), 2);
    EXPECT_EQ(gradient.stops().front().second, reportBlue());
    EXPECT_EQ(gradient.stops().back().second, reportIndigo());
}

TEST(Brand, IndigoFollowsTheAppearance)
{
    const QPalette original = QGuiApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    // The palette belongs to the whole process. The dark colour is read while it is set and the
    // original goes back before any check, so a failure cannot leave later tests in the dark. The
    // last check also relies on the original palette having a light window colour.
    QGuiApplication::setPalette(dark);
    const QColor inDark = brandIndigo();
    QGuiApplication::setPalette(original);
    EXPECT_EQ(inDark.name(), QStringLiteral("#5e5ce6"));
    EXPECT_EQ(brandIndigo().name(), QStringLiteral("#5856d6"));
}

TEST(Brand, LockupGeometry)
{
    // Fonts are loaded before the lockup is built, since its geometry depends on text
    // measurements.
    loadApplicationFonts();
    BrandLockup lockup(30);
    EXPECT_EQ(lockup.iconRect().size(), QSizeF(30, 30));
    EXPECT_DOUBLE_EQ(lockup.wordmarkRect().left() - lockup.iconRect().right(), 7.5);
    EXPECT_DOUBLE_EQ(fontPoints(BrandWordmark::brandWordFont(lockup.wordmarkSize())), 12.6);
    EXPECT_NEAR(fontPoints(BrandWordmark::productLineFont(lockup.wordmarkSize())), 5.292, 1e-9);
    EXPECT_NEAR(lockup.iconRect().center().y(), lockup.wordmarkRect().center().y(), 0.01);
    EXPECT_EQ(BrandWordmark(20).accessibleName(), QStringLiteral("Vexo Rodad"));
}

// The window icon's pictures are the SVG drawn at each size: the same shape and colours,
// nothing blank, nothing scaled from another size.
TEST(AppIcon, WindowIconIsTheSvgDrawnAtEverySizeShipped)
{
    const QIcon icon = appIcon();
    QList<QSize> shipped;
    for (int side : kAppIconSides)
        shipped << QSize(side, side);
    // Lists are compared in order, so the icon must report its sizes in the order of
    // kAppIconSides, with none added or missing.
    EXPECT_EQ(icon.availableSizes(), shipped);
    for (int side : kAppIconSides) {
        SCOPED_TRACE(side);
        QImage picture(appIconPicturePath(side));
        // A picture that fails to load has an empty size and stops the test here, before the loops
        // read pixels by the expected side.
        ASSERT_EQ(picture.size(), QSize(side, side));
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        QImage drawn(side, side, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        paintAppIcon(painter, QRectF(0, 0, side, side));
        painter.end();
        int opaque = 0;
        double difference = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QColor a = picture.pixelColor(x, y), b = drawn.pixelColor(x, y);
                opaque += a.alpha() > 200;
                difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                              + std::abs(a.blue() - b.blue()) + std::abs(a.alpha() - b.alpha());
            }
        }
        // The tile fills most of the square; anti-aliasing differs a little between renderers.
        EXPECT_GT(opaque, side * side / 2);
        // The sum covers four channels of every pixel, so this is the mean difference per channel,
        // out of 255. For a side of 16 the divisor is 1024, and the sum has to stay below 6144.
        EXPECT_LT(difference / (4.0 * side * side), 6.0);
        // What the window system is handed is that picture (a pixmap holds premultiplied colour).
        const QImage handed = icon.pixmap(QSize(side, side)).toImage();
        EXPECT_EQ(handed.size(), QSize(side, side));
        EXPECT_EQ(handed.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

namespace {

// The image plugins mapped into this process, one line each.
std::string mappedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // The message is not empty on purpose: callers compare with an empty string, so an unreadable
    // map fails the test instead of passing as "no plugins".
    if (!maps.open(QIODevice::ReadOnly))
        return "(no /proc/self/maps)";
    std::set<std::string> plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/"))
            plugins.insert(line.mid(line.indexOf('/')).toStdString());
    }
    std::string listed;
    for (const std::string& plugin : plugins)
        listed += plugin + '\n';
    return listed;
}

} // namespace

// An X11 window asks for the icon at every size as it is created, before the first frame:
// that must not load Qt's image plugins (and their libraries) by guessing the format.
TEST(AppIcon, WindowIconLoadsNoImagePlugin)
{
    // A plugin loaded by an earlier test stays mapped, and the final check could then no longer
    // tell whether the icon had loaded it.
    ASSERT_EQ(mappedImagePlugins(), "") << "run this test in a process of its own";
    const QIcon icon = appIcon();
    for (const QSize& size : icon.availableSizes()) {
        const QImage handed = icon.pixmap(size).toImage();
        EXPECT_EQ(handed.size(), size);
        // An empty pixmap of the right size would need no plugin either, so the centre must really
        // be painted.
        EXPECT_GT(handed.pixelColor(size.width() / 2, size.height() / 2).alpha(), 200) << size.width();
    }
    EXPECT_EQ(mappedImagePlugins(), "");
}

TEST(About, CreditsLinkTheSupportAddressOnlyWhenItFormsAUrl)
{
    const QString good = aboutCredits(QStringLiteral("assistenza@example.com"));
    EXPECT_TRUE(good.startsWith(QStringLiteral("Sviluppato da ")));
    EXPECT_TRUE(good.contains(QStringLiteral("<br>Vexo Tech Lab<br><br>")));
    EXPECT_TRUE(good.contains(QStringLiteral("<a href=\"mailto:assistenza@example.com\">assistenza@example.com</a>")));
    EXPECT_TRUE(good.endsWith(
        QStringLiteral("Versione di anteprima. Tutto avviene sul tuo Mac: nessun dato viene inviato online.")));

    // The text is not a usable address and holds markup characters. It must appear escaped and
    // without a link, or the label would read "<a noi>" as a tag and swallow it.
    const QString bad = aboutCredits(QStringLiteral("scrivi <a noi>"));
    EXPECT_FALSE(bad.contains(QStringLiteral("href")));
    EXPECT_TRUE(bad.contains(QStringLiteral("scrivi &lt;a noi&gt;")));
}

TEST(About, PanelIsSingleAndShowsNameAndVersion)
{
    AboutPanel* first = showAboutPanel();
    AboutPanel* second = showAboutPanel();
    EXPECT_EQ(first, second);
    QStringList texts;
    for (const QLabel* label : first->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Vexo Rodad")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Versione ") + appVersionString()));
    first->close();
}

TEST(AppInfo, AddressesParseOnlyWhenComplete)
{
    EXPECT_TRUE(parsedAddress(websiteAddress()));
    EXPECT_TRUE(mailAddress(supportEmailAddress()));
    EXPECT_TRUE(parsedAddress(QStringLiteral("https://www.example.org/a?b=c")));
    // Each entry breaks one thing: empty text, no scheme, a scheme with nothing after it, a path
    // without a host, a space in the host, and plain words.
    for (const char* bad : {"", "www.example.com", "https://", "https:///percorso", "http://exa mple.com",
                            "non è un indirizzo"})
        EXPECT_FALSE(parsedAddress(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(mailAddress(QStringLiteral("a b@example.com")));
}

TEST(AppInfo, VersionIsTheBuildsOwnAndOneDotZeroOnlyWithoutIt)
{
    EXPECT_EQ(appVersionText(QStringLiteral("2.3")), QStringLiteral("2.3"));
    // The version is kept as text: read as a number, 1.10b would lose its zero and its letter.
    EXPECT_EQ(appVersionText(QStringLiteral("1.10b")), QStringLiteral("1.10b"));
    EXPECT_EQ(appVersionText(QString()), QStringLiteral("1.0"));
}

} // namespace

// Text fields are drawn from a small picture cut to size: they must look exactly as
// Fusion draws them whole (with Fusion given the same room beside the text).
TEST(AppStyle, TextFieldsLookAsFusionDrawsThem)
{
    AppStyle cut;
    // The factory hands ownership to the caller, and setStyle does not take it over. Both styles
    // are therefore declared outside the loops, so that they outlive every field that uses them.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QSize size : {QSize(300, 26), QSize(40, 12), QSize(120, 60)}) {
        for (const bool enabled : {true, false}) {
            QImage images[2];
            QStyle* styles[2] = {&cut, fusion.get()};
            for (int i = 0; i < 2; ++i) {
                QLineEdit field(QStringLiteral("Graffio sul coperchio"));
                field.setStyle(styles[i]);
                if (styles[i] == fusion.get())
                    field.setTextMargins(4, 0, 4, 0);
                field.setEnabled(enabled);
                field.resize(size);
                images[i] = QImage(size, QImage::Format_ARGB32_Premultiplied);
                images[i].fill(Qt::white);
                field.render(&images[i]);
            }
            int worst = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb a = images[0].pixel(x, y);
                    const QRgb b = images[1].pixel(x, y);
                    // Keeps the largest difference of any single channel, so one wrong pixel in a
                    // corner is enough to fail; an average would hide it. Alpha is left out
                    // because both images start as opaque white.
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            }
            EXPECT_LE(worst, 2) << size.width() << "x" << size.height() << (enabled ? "" : " disabled");
        }
    }
}
