/*
 * Runs a shop's texts and logo through ShopProfile against the real settings store and the real
 * logo file. Each test first plants its input, as settings values or as pictures in a temporary
 * tree, then calls load, saveLogo or removeLogo and compares the returned values with what lies on
 * disk at logoURL(). Where the logo changes, a signal spy counts the notifications posted by that
 * one call. The settings and the logo path are shared by the tests, so the fixture's reset has to
 * run around each test that touches them.
 */
#include "ReportTestSupport.h"

#include "report/NotificationCenter.h"
#include "report/ShopProfile.h"
#include "support/NonFiles.h"
#include "support/TempTree.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSettings>
#include <QSignalSpy>

#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

class ShopProfileTest : public ::testing::Test {
protected:
    // Settings and logo outlive a single test, so the reset runs on both sides: before, so that
    // leftovers can't decide a result, and after, for tests that don't use this fixture.
    void SetUp() override { resetShopSettings(); }
    void TearDown() override { resetShopSettings(); }
};

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QBuffer is unbuffered and writes straight into the byte array, so the bytes are complete
    // when the writer returns, without closing the buffer first.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// A JPEG whose EXIF orientation says "rotate 90° clockwise to view", as a camera held
// upright writes it.
QByteArray jpegTurnedOnItsSide(const QImage& stored)
{
    QByteArray jpeg = encoded(stored, "jpeg");
    // The lengths are passed by hand because these literals hold zero bytes; without them
    // QByteArray would stop at the first zero. The parts add up to 8 + 2 + 12 + 4 = 26 bytes.
    const QByteArray tiff = QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8)  // big-endian header, first IFD at 8
                            + QByteArray("\x00\x01", 2)                  // one entry
                            + QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12)  // Orientation = 6
                            + QByteArray("\x00\x00\x00\x00", 4);         // no next IFD
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker: 6 + 26 bytes of payload
    // give 34, written high byte first as 0x00 0x22.
    const int length = int(payload.size()) + 2;
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
    // Offset 2 is just behind the start-of-image marker, so the Exif segment comes ahead of the
    // ones the encoder wrote.
    return jpeg.insert(2, segment);
}

// Counts the posts made while the action runs and checks the name each one carries. The spy exists
// only for this call, so saves made earlier in a test aren't counted. It is read right after the
// action with no event loop in between, so a post delivered later would be missed.
int notificationsDuring(const std::function<void()>& action)
{
    QSignalSpy spy(&NotificationCenter::defaultCenter(), &NotificationCenter::posted);
    action();
    int count = 0;
    for (const QList<QVariant>& arguments : spy) {
        EXPECT_EQ(arguments.at(0).toString(), QStringLiteral("it.vexotechlab.rodad.shopLogoChanged"));
        ++count;
    }
    return count;
}

TEST_F(ShopProfileTest, LoadTrimsEveryTextAndFallsBackToTheBuiltInDisclaimer)
{
    // The list row is what a text with a comma can turn into when read from settings: " a" and "b
    // " are joined with a comma and a space to " a, b ", and only the ends are then trimmed,
    // giving "a, b". A map has no text form, so it counts as missing.
    struct Case {
        const char* what;
        QVariant stored;
        QString expected;
    } disclaimers[] = {
        {"missing", QVariant(), ShopProfile::defaultDisclaimer()},
        {"only blanks and line breaks", QStringLiteral("  \n\t \n "), ShopProfile::defaultDisclaimer()},
        {"surrounded by blank lines", QStringLiteral("\n\n Garanzia di 12 mesi. \n\n"), QStringLiteral("Garanzia di 12 mesi.")},
        {"not a text", QVariantMap{{QStringLiteral("a"), 1}}, ShopProfile::defaultDisclaimer()},
        {"a list", QStringList{QStringLiteral(" a"), QStringLiteral("b ")}, QStringLiteral("a, b")},
    };
    for (const Case& c : disclaimers) {
        resetShopSettings();
        // An invalid variant means the key is not written at all, which differs from storing an
        // empty value.
        if (c.stored.isValid())
            setShopSetting(QStringLiteral("shop.disclaimer"), c.stored);
        EXPECT_EQ(ShopProfile::load().disclaimer, c.expected) << c.what;
    }

    resetShopSettings();
    setShopSetting(QStringLiteral("shop.name"), QStringLiteral("  Mela Usata Srl  "));
    setShopSetting(QStringLiteral("shop.address"), QStringLiteral("\nVia Roma 1, Torino\n"));
    setShopSetting(QStringLiteral("shop.contact"), QStringLiteral(" 011 123456 "));
    setShopSetting(QStringLiteral("shop.vat"), QStringLiteral(" 01234567890"));
    setShopSetting(QStringLiteral("shop.operator"), QStringLiteral("Giulia Bianchi \t"));
    const ShopProfile profile = ShopProfile::load();
    EXPECT_EQ(profile.name, QStringLiteral("Mela Usata Srl"));
    EXPECT_EQ(profile.address, QStringLiteral("Via Roma 1, Torino"));
    EXPECT_EQ(profile.contact, QStringLiteral("011 123456"));
    EXPECT_EQ(profile.vat, QStringLiteral("01234567890"));
    EXPECT_EQ(profile.operatorName, QStringLiteral("Giulia Bianchi"));
    EXPECT_FALSE(profile.logo.has_value());
    // Counted in UTF-8 bytes, where an accented letter takes two, so this is not the number of
    // characters. A change of wording that alters the length has to change this number too.
    EXPECT_EQ(ShopProfile::defaultDisclaimer().toUtf8().size(), 319);
}

// Works on profiles filled by hand, so no settings are read and the fixture isn't needed. Only the
// VAT number gets a prefix, and an empty one drops its whole line instead of leaving a bare
// "P.IVA".
TEST(ShopProfileContact, LinesKeepOrderAndDropEmptyOnes)
{
    struct Case {
        QString address, contact, vat;
        QStringList expected;
    } cases[] = {
        {"Via Roma 1", "011 123456", "01234567890", {"Via Roma 1", "011 123456", "P.IVA 01234567890"}},
        {"Via Roma 1", "011 123456", "", {"Via Roma 1", "011 123456"}},
        {"", "", "01234567890", {"P.IVA 01234567890"}},
        {"", "info@negozio.it", "", {"info@negozio.it"}},
        {"", "", "", {}},
    };
    for (const Case& c : cases) {
        ShopProfile profile;
        profile.address = c.address;
        profile.contact = c.contact;
        profile.vat = c.vat;
        EXPECT_EQ(profile.contactLines(), c.expected) << c.address.toStdString() << "|" << c.vat.toStdString();
    }
}

TEST_F(ShopProfileTest, LogoLivesInTheDataFolder)
{
    // The variable is read as it stands, so the expectation holds only while XDG_DATA_HOME is set
    // for the test run.
    EXPECT_EQ(ShopProfile::logoURL(), QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Vexo Rodad/logo.png");
}

TEST_F(ShopProfileTest, SavingReducesToNineHundredPixelsAsPngAndNotifies)
{
    const TempTree tree;
    const QString picked = tree.write("foto.jpg", encoded(photoLikeImage(3000, 2000, 1), "jpeg"));
    EXPECT_EQ(notificationsDuring([&] { EXPECT_EQ(ShopProfile::saveLogo(picked), std::nullopt); }), 1);

    QImageReader stored(ShopProfile::logoURL());
    EXPECT_EQ(stored.format(), "png");
    // The longer side comes down to 900 and the other follows in proportion: 3000 × 0.3 = 900,
    // 2000 × 0.3 = 600.
    EXPECT_EQ(stored.size(), QSize(900, 600));
    ASSERT_TRUE(ShopProfile::load().logo.has_value());
    EXPECT_EQ(ShopProfile::load().logo->size(), QSize(900, 600));

    // A small picture is kept at its size, not blown up.
    const QString small = tree.write("piccolo.png", encoded(photoLikeImage(200, 80, 2), "png"));
    // This save also replaces the 900 × 600 logo at the same path, so the size read next can't
    // come from the first picture.
    ASSERT_EQ(ShopProfile::saveLogo(small), std::nullopt);
    EXPECT_EQ(QImageReader(ShopProfile::logoURL()).size(), QSize(200, 80));
}

TEST_F(ShopProfileTest, PortraitPhotoIsStoredUpright)
{
    const TempTree tree;
    // Stored landscape 400 × 300 with "rotate 90°": the upright picture is 300 × 400.
    const QString picked = tree.write("verticale.jpg", jpegTurnedOnItsSide(photoLikeImage(400, 300, 3)));
    ASSERT_EQ(ShopProfile::saveLogo(picked), std::nullopt);
    // QImageReader::size() ignores orientation tags, so 300 × 400 means that the pixels themselves
    // were turned.
    EXPECT_EQ(QImageReader(ShopProfile::logoURL()).size(), QSize(300, 400));
}

TEST_F(ShopProfileTest, AnUnreadablePickKeepsTheEarlierLogoAndPostsNothing)
{
    const TempTree tree;
    ASSERT_EQ(ShopProfile::saveLogo(tree.write("logo.png", encoded(photoLikeImage(120, 40, 4), "png"))), std::nullopt);
    QFile earlier(ShopProfile::logoURL());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    // Closed here because the same QFile is opened again below, and opening a file that is already
    // open fails.
    earlier.close();

    const QString text = tree.write("note.txt", "non sono un'immagine\n");
    std::optional<LogoError> error;
    EXPECT_EQ(notificationsDuring([&] { error = ShopProfile::saveLogo(text); }), 0);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, LogoError::Kind::unreadableImage);
    EXPECT_FALSE(error->description.isEmpty());
    // Opening the path anew reads whatever file is there now, so a replaced file is noticed as
    // well as an edited one.
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
}

TEST_F(ShopProfileTest, RemovingNotifiesEvenWithoutAFile)
{
    // No logo has been saved at this point, so the post can't depend on a file having been
    // deleted.
    EXPECT_EQ(notificationsDuring([] { ShopProfile::removeLogo(); }), 1);
    EXPECT_FALSE(ShopProfile::load().logo.has_value());

    const TempTree tree;
    ASSERT_EQ(ShopProfile::saveLogo(tree.write("logo.png", encoded(photoLikeImage(60, 60, 5), "png"))), std::nullopt);
    EXPECT_EQ(notificationsDuring([] { ShopProfile::removeLogo(); }), 1);
    EXPECT_FALSE(QFileInfo::exists(ShopProfile::logoURL()));
    EXPECT_FALSE(ShopProfile::load().logo.has_value());
}

TEST_F(ShopProfileTest, ADamagedLogoFileLoadsAsNoLogo)
{
    const TempTree tree;
    ASSERT_EQ(ShopProfile::saveLogo(tree.write("logo.png", encoded(photoLikeImage(60, 60, 6), "png"))), std::nullopt);
    QFile file(ShopProfile::logoURL());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The first four bytes match the PNG signature and the rest don't: the file exists and starts
    // like a picture, yet can't be decoded.
    file.write("\x89PNG broken");
    file.close();
    EXPECT_FALSE(ShopProfile::loadLogo().has_value());
}

TEST_F(ShopProfileTest, AnAddressWithACommaWrittenByHandIsReadWhole)
{
    QString path;
    {
        // The settings object is synced and destroyed before the file is edited by hand, so it
        // can't write its own state over the added lines.
        QSettings settings;
        settings.setValue(QStringLiteral("shop.name"), QStringLiteral("Mela Usata"));
        settings.sync();
        path = settings.fileName();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // QSettings reads an unquoted comma in an INI file as a list separator, so this address comes
    // back as "Via Roma 1" and "20100 Milano". Loading has to join the two again to give the whole
    // text.
    file.write("shop.address=Via Roma 1, 20100 Milano\nshop.contact=011 123456\n");
    file.close();
    const ShopProfile profile = ShopProfile::load();
    EXPECT_EQ(profile.address, QStringLiteral("Via Roma 1, 20100 Milano"));
    EXPECT_EQ(profile.contact, QStringLiteral("011 123456"));
    EXPECT_EQ(profile.name, QStringLiteral("Mela Usata"));
}

TEST_F(ShopProfileTest, ALogoOrPickThatIsNotAFileIsRefusedWithoutBlocking)
{
    const TempTree tree;
    // Nothing has been saved in this test, so the folder may not exist yet and mkfifo would fail
    // without it.
    QDir().mkpath(QFileInfo(ShopProfile::logoURL()).absolutePath());
    // Opening a FIFO for reading waits until a writer appears, so a plain open of this path would
    // hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ShopProfile::logoURL()).constData(), 0600), 0);
    EXPECT_EQ(returnsWithoutBlocking(ShopProfile::logoURL(), [] { return ShopProfile::loadLogo(); }), std::nullopt);
    // The FIFO has to go before the save is tried, or the last check would find it and say nothing
    // about what saveLogo left behind.
    QFile::remove(ShopProfile::logoURL());

    const QString picked = makeFifo(tree, QStringLiteral("picked.png"));
    const std::optional<LogoError> error =
        returnsWithoutBlocking(picked, [&] { return ShopProfile::saveLogo(picked); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, LogoError::Kind::unreadableImage);
    EXPECT_FALSE(QFileInfo::exists(ShopProfile::logoURL()));
}

} // namespace
