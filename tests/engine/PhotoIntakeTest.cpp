/*
 * Checks how pictures enter a report, from the bytes of a file to the photos held by RodadModel.
 * The helpers draw a red and blue image, encode it in memory and, where a case needs it, patch the
 * bytes to add an orientation or claim a false size; TempTree turns the result into a file. The
 * tests then climb from loadReducedImage() through the record built by makeReportPhoto() to whole
 * batches given to addPhotos(). A batch may finish after the call, so the model tests wait for
 * photoIntake() to end before reading photos or messages.
 */
#include "engine/ImageLoader.h"
#include "engine/ReportPhoto.h"
#include "engine/RodadModel.h"

#include "ModelFakes.h"
#include "support/TempTree.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace rodad;

namespace {

// The two colours differ by 190 in red and in blue, far more than the 40 that near() allows, so no
// pixel can pass for both.
const QColor kRed(220, 30, 30);
const QColor kBlue(30, 30, 220);

// Left half red, right half blue.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBlue);
    // For an odd width the division rounds down and blue gets the spare column: 1401 gives 700 red
    // and 701 blue.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixelColor(x, y, kRed);
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    // The writer writes into the buffer and the buffer into bytes, so each must be declared after
    // the one it uses and none may go before the write is over.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    if (!writer.write(image))
        throw std::runtime_error("cannot encode test image");
    return bytes;
}

// A JPEG with an Exif block whose only tag is the orientation, placed after the JFIF header.
QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation)
{
    // TIFF header: MM selects big-endian numbers, 0x2A is the fixed mark and 8 is the offset of
    // the first directory, right behind these bytes. The length is passed because a plain C string
    // would end at the first zero byte.
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                  // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // orientation, SHORT, count 1
    // A SHORT fills the first two of the four value bytes, high byte first: orientation 6 becomes
    // 00 06, and the padding completes the field.
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xFF);
    tiff += QByteArray(2, '\0');                      // value padding
    tiff += QByteArray(4, '\0');                      // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The segment length counts its own two bytes but not the marker: 6 bytes of Exif mark and 26
    // of TIFF make 32, so 34 is written.
    const quint16 length = quint16(payload.size() + 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += payload;

    // If an APP0 segment comes first, its length in bytes 4 and 5 counts from byte 4, so a length
    // of 16 puts the new block at 20.
    qsizetype at = 2;   // after the start-of-image marker
    if (uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0)
        at = 4 + (uchar(jpeg[4]) << 8 | uchar(jpeg[5]));
    return jpeg.left(at) + segment + jpeg.mid(at);
}

// A small valid JPEG whose frame header claims another size.
QByteArray jpegClaiming(quint16 width, quint16 height)
{
    QByteArray jpeg = encoded(halves(16, 16), "jpeg");
    // FF C0 opens the baseline frame header. Two length bytes and one precision byte follow, then
    // the height at offset 5 and the width at 7. Only these four bytes change, so the picture data
    // is still that of 16 × 16.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        throw std::runtime_error("no baseline frame header");
    qToBigEndian(height, jpeg.data() + frame + 5);
    qToBigEndian(width, jpeg.data() + frame + 7);
    return jpeg;
}

quint32 crc32(const QByteArray& bytes)
{
    // Bitwise CRC-32 as PNG uses it: start from all ones, take the lowest bit first, invert at the
    // end. The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
    // the polynomial is applied without a branch.
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small valid PNG whose header (with a correct checksum) claims another size.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = encoded(halves(16, 16), "png");
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    // The checksum covers the 4 type bytes and 13 data bytes, 12 to 28, and is stored at 29. It
    // must be computed after both sizes are in place, or a reader could reject the header for its
    // checksum and the size would go untested.
    qToBigEndian(crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

bool near(QColor actual, QColor expected)
{
    return std::abs(actual.red() - expected.red()) < 40 && std::abs(actual.green() - expected.green()) < 40
           && std::abs(actual.blue() - expected.blue()) < 40;
}

} // namespace

TEST(ImageLoader, LongestSideIsReducedToTheLimitAndNeverEnlarged)
{
    struct Case {
        QSize stored;
        const char* format;
        quint16 orientation;
        QSize expected;
    };
    // The short side follows in proportion and is rounded: 1401 × 700 gives 700 · 1400 / 1401 =
    // 699.5, so 700. For 20000 × 10 it works out at 0.7, and one row must remain.
    const Case cases[] = {
        {{4000, 3000}, "jpeg", 1, {1400, 1050}},
        {{3000, 4000}, "jpeg", 1, {1050, 1400}},
        {{3000, 2000}, "jpeg", 6, {933, 1400}},   // reduced as stored, then turned upright
        {{800, 600}, "png", 0, {800, 600}},
        {{1400, 1400}, "png", 0, {1400, 1400}},
        {{1401, 700}, "png", 0, {1400, 700}},
        {{20000, 10}, "png", 0, {1400, 1}},
    };
    TempTree files;
    for (const Case& c : cases) {
        QByteArray bytes = encoded(halves(c.stored.width(), c.stored.height()), c.format);
        if (c.orientation > 0)
            bytes = withOrientation(bytes, c.orientation);
        const QString path = files.write(QStringLiteral("picture.") + QLatin1String(c.format), bytes);
        const std::optional<QImage> image = loadReducedImage(path, 1400);
        ASSERT_TRUE(image) << c.stored.width() << "x" << c.stored.height();
        EXPECT_EQ(image->size(), c.expected) << c.stored.width() << "x" << c.stored.height();
    }
}

TEST(ImageLoader, SidewaysPhotosComeOutUpright)
{
    // To stand upright, Exif orientation 3 needs a half turn, 6 a quarter turn clockwise and 8 one
    // counter-clockwise, so the red left half ends up right, top and bottom in that order. The
    // quarter turns also swap width and height.
    struct Case {
        quint16 orientation;
        QSize size;
        QPoint redAt;   // where the stored left half ends up, as fractions of 4
        QPoint blueAt;
    };
    // Stored 400 × 200, red on the left.
    const Case cases[] = {
        {1, {400, 200}, {1, 2}, {3, 2}},
        {3, {400, 200}, {3, 2}, {1, 2}},
        {6, {200, 400}, {2, 1}, {2, 3}},
        {8, {200, 400}, {2, 3}, {2, 1}},
    };
    TempTree files;
    for (const Case& c : cases) {
        const QString path = files.write(QStringLiteral("sideways-%1.jpg").arg(c.orientation),
                                         withOrientation(encoded(halves(400, 200), "jpeg"), c.orientation));
        const std::optional<ReportPhoto> photo = makeReportPhoto(path);
        ASSERT_TRUE(photo) << c.orientation;
        const QImage image = photo->image();
        ASSERT_EQ(image.size(), c.size) << c.orientation;
        // Quarters put each sample in the middle of a half, away from the seam: {2, 1} in a 200 ×
        // 400 image is pixel (100, 100).
        const auto at = [&](QPoint quarter) {
            return image.pixelColor(quarter.x() * image.width() / 4, quarter.y() * image.height() / 4);
        };
        EXPECT_TRUE(near(at(c.redAt), kRed)) << c.orientation;
        EXPECT_TRUE(near(at(c.blueAt), kBlue)) << c.orientation;
    }
}

TEST(ImageLoader, ReadsHeic)
{
    TempTree files;
    const QString path = files.write(QStringLiteral("IMG_0001.HEIC"), fixture(QStringLiteral("photos/red-blue-2000x1000.heic")));
    const std::optional<QImage> image = loadReducedImage(path, 1400);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(1400, 700));
    EXPECT_TRUE(near(image->pixelColor(350, 350), QColor(224, 32, 32)));
    EXPECT_TRUE(near(image->pixelColor(1050, 350), QColor(32, 32, 224)));

    // The logo keeps a different limit through the same function.
    EXPECT_EQ(loadReducedImage(path, 900)->size(), QSize(900, 450));
}

bool heifLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // Linux lists here the files mapped into the process. A list that cannot be opened counts as
    // not mapped, which the last check of the test below reports as a failure.
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libheif.so");
}

// libheif and its codecs come into the process with the first HEIF picture, not before:
// a JPEG or PNG does not bring them in. Checked in a fresh process of its own, so no
// earlier test of this one can have brought them in already.
TEST(ImageLoader, OpensTheHeifLibraryOnlyForAHeifPicture)
{
    // The threadsafe style starts the test program again for this test alone. The fast style would
    // fork this process and hand the child the libraries already mapped here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempTree files;
            const auto fail = [](const char* why) {
                std::fputs(why, stderr);
                std::_Exit(1);
            };
            if (heifLibraryMapped())
                fail("libheif was in the process from the start");
            if (!loadReducedImage(files.write(QStringLiteral("a.jpg"), encoded(halves(64, 48), "jpeg")), 1400)
                || !loadReducedImage(files.write(QStringLiteral("a.png"), encoded(halves(64, 48), "png")), 1400))
                fail("a JPEG or PNG was not read");
            if (heifLibraryMapped())
                fail("a JPEG or PNG brought libheif in");
            const QString heic = files.write(QStringLiteral("IMG_0001.HEIC"),
                                             fixture(QStringLiteral("photos/red-blue-2000x1000.heic")));
            if (!loadReducedImage(heic, 1400))
                fail("the HEIC was not read");
            if (!heifLibraryMapped())
                fail("reading a HEIC did not bring libheif in");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ReportPhotoTest, KeepsAReducedJpegAndTheFileName)
{
    TempTree files;
    const QString path = files.write(QStringLiteral("Mac lato.png"), encoded(halves(4000, 3000), "png"));
    const std::optional<ReportPhoto> photo = makeReportPhoto(path);
    ASSERT_TRUE(photo);
    EXPECT_FALSE(photo->id.isNull());
    EXPECT_EQ(photo->name, QStringLiteral("Mac lato.png"));
    EXPECT_TRUE(photo->imageData.startsWith(QByteArray("\xFF\xD8\xFF", 3)));
    EXPECT_EQ(photo->pixelSize, QSize(1400, 1050));
    EXPECT_EQ(photo->image().size(), QSize(1400, 1050));
    // A quarter byte per pixel is 367,500 bytes, against 5,880,000 for the same pixels at 32 bits,
    // so raw pixels could not pass.
    EXPECT_LT(photo->imageData.size(), 1400 * 1050 / 4);
    EXPECT_NE(makeReportPhoto(path)->id, photo->id);
    // The thumbnail for the screen is the same picture, small.
    EXPECT_EQ(photo->thumbnail.size(), QSize(kPhotoThumbnailSide, kPhotoThumbnailSide * 3 / 4));
    // Compared exactly, without near(). Row 150 is a fixed number, so it exists only while
    // kPhotoThumbnailSide is at least 202.
    EXPECT_EQ(photo->thumbnail.pixelColor(kPhotoThumbnailSide / 4, 150), kRed);
    EXPECT_EQ(photo->thumbnail.pixelColor(kPhotoThumbnailSide * 3 / 4, 150), kBlue);
}

TEST(ModelPhotos, UnreadableFilesAreNamedAndTheOthersKept)
{
    TempTree files;
    const QByteArray jpeg = encoded(halves(64, 48), "jpeg");
    const QByteArray png = encoded(halves(64, 48), "png");
    const QByteArray heic = fixture(QStringLiteral("photos/red-blue-2000x1000.heic"));
    const QByteArray large = encoded(halves(640, 480), "jpeg");
    QStringList paths;
    // Content decides, not the extension: a PNG named .heic and a JPEG named .png are kept. The
    // refused ones are empty, plain text, cut short, claim 30000 × 30000 (900 million pixels), do
    // not exist or are a folder.
    paths << files.write(QStringLiteral("buona.jpg"), jpeg)
          << files.write(QStringLiteral("vuota.jpg"), QByteArray())
          << files.write(QStringLiteral("testo.jpg"), "non sono una foto\n")
          << files.write(QStringLiteral("png chiamato.heic"), png)
          << files.write(QStringLiteral("tagliata.png"), png.left(png.size() / 2))
          << files.write(QStringLiteral("solo intestazione.jpg"), jpeg.left(120))
          << files.write(QStringLiteral("enorme.jpg"), jpegClaiming(30000, 30000))
          << files.write(QStringLiteral("enorme.png"), pngClaiming(30000, 30000))
          << files.write(QStringLiteral("tagliata.heic"), heic.left(heic.size() / 2))
          << files.write(QStringLiteral("jpeg chiamato.png"), jpeg)
          << files.write(QStringLiteral("jpeg a metà.jpg"), large.left(large.size() / 2))
          << files.path(QStringLiteral("sparita.jpg"))
          << files.folder(QStringLiteral("cartella.jpg"));

    RodadModel model([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    model.addPhotos(paths);
    WAIT_UNTIL(!model.photoIntake());
    QStringList kept;
    for (const ReportPhoto& photo : model.photos())
        kept << photo.name;
    // A JPEG cut inside its picture data would decode with a grey remainder: it is refused too.
    EXPECT_EQ(kept, QStringList({"buona.jpg", "png chiamato.heic", "jpeg chiamato.png"}));
    // Pictures refused only for their size are not called broken: a second line names them.
    EXPECT_EQ(model.errorMessage(),
              QStringLiteral("Queste immagini non si possono leggere: vuota.jpg, testo.jpg, tagliata.png, "
                             "solo intestazione.jpg, tagliata.heic, jpeg a metà.jpg, sparita.jpg, cartella.jpg.\n"
                             "Queste immagini sono troppo grandi per essere aggiunte: enorme.jpg, enorme.png."));
}

TEST(ModelPhotos, PictureAndTextFile)
{
    TempTree files;
    const QString picture = files.write(QStringLiteral("fronte.jpg"), encoded(halves(640, 480), "jpeg"));
    const QString text = files.write(QStringLiteral("appunti.txt"), "Graffio sul coperchio\n");

    RodadModel model([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    // Connected before the batch starts, so the counts below cover all of it: one signal of each
    // kind for two files.
    QSignalSpy photos(&model, &RodadModel::photosChanged);
    QSignalSpy errors(&model, &RodadModel::errorMessageChanged);
    model.addPhotos({picture, text});
    WAIT_UNTIL(!model.photoIntake());
    ASSERT_EQ(model.photos().size(), 1u);
    EXPECT_EQ(model.photos()[0].name, QStringLiteral("fronte.jpg"));
    EXPECT_EQ(model.errorMessage(), QStringLiteral("Queste immagini non si possono leggere: appunti.txt."));
    EXPECT_EQ(photos.count(), 1);
    EXPECT_EQ(errors.count(), 1);

    // Only readable photos: the message showing stays as it was.
    model.setErrorMessage(QStringLiteral("Messaggio precedente"));
    model.addPhotos({picture});
    WAIT_UNTIL(!model.photoIntake());
    EXPECT_EQ(model.photos().size(), 2u);
    EXPECT_EQ(model.errorMessage(), QStringLiteral("Messaggio precedente"));
    model.setErrorMessage(std::nullopt);
    // Duplicates are not filtered: the same path twice in one batch, already added twice before,
    // takes the count from 2 to 4.
    model.addPhotos({picture, picture});
    WAIT_UNTIL(!model.photoIntake());
    EXPECT_EQ(model.photos().size(), 4u);
    EXPECT_FALSE(model.errorMessage());
}
