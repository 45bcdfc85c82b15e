/*
 * Checks that a picture turned down by the reader carries the right reason, and that a HEIC too
 * costly to convert whole can still be read in a cheaper way. The helpers build valid, cut,
 * oversized and compressed files in memory; the tests write them to a temporary tree and pass the
 * path to readReducedImage, whose result has either an image or a refusal. The HEIC test reads one
 * file under three shrinking budgets, each set from the same estimates the engine offers.
 */
#include "engine/HeifDecodeSize.h"
#include "engine/ImageBudget.h"
#include "engine/ImageLoader.h"
#include "support/TempTree.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace rodad;

namespace {

QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        throw std::runtime_error("cannot encode test image");
    return bytes;
}

QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 90));
    return image;
}

// A small valid JPEG whose frame header claims another size.
QByteArray jpegClaiming(bool progressive, quint16 width, quint16 height)
{
    QByteArray jpeg = encoded(filled(16, 16), "jpeg", progressive);
    // The frame marker depends on how the file was encoded, C2 for progressive and C0 for
    // baseline, so the flag has to match the one given to the encoder above.
    const qsizetype frame = jpeg.indexOf(QByteArray(progressive ? "\xFF\xC2" : "\xFF\xC0", 2));
    if (frame < 0)
        throw std::runtime_error("no frame header");
    // The quint16 type makes each call write exactly two bytes, height before width. The picture
    // data stays that of a 16 × 16 image, so even a 30000 × 30000 claim makes a tiny file.
    qToBigEndian(height, jpeg.data() + frame + 5);
    qToBigEndian(width, jpeg.data() + frame + 7);
    return jpeg;
}

QByteArray gzipped(const QByteArray& plain)
{
    z_stream stream{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own
    // wrapper, and gzip is what an .svgz file contains.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("no deflate");
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can write
    // everything and no loop is needed.
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(plain.size())) + 32), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    // The buffer was allocated uninitialised at its worst-case size, so what lies past the written
    // bytes must be cut off.
    packed.truncate(qsizetype(stream.total_out));
    // The zlib state is released before the result is checked, so the exception below does not
    // leak it.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    return packed;
}

// The body goes in as it is, so padding or repeated shapes change the weight or the element count
// of the file while the drawing stays 300 × 100.
QByteArray svg(const QByteArray& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"100\">" + body + "</svg>\n";
}

// Overwrites the width and height of each matched box in place. The file keeps its length, so the
// offsets stored in its other boxes still hold.
QByteArray heicClaimingEveryBox(int side)
{
    QByteArray heic = fixture("photos/red-blue-2000x1000.heic");
    for (qsizetype at = heic.indexOf("ispe"); at >= 0; at = heic.indexOf("ispe", at + 4)) {
        QByteArray value(4, '\0');
        qToBigEndian(quint32(side), value.data());
        heic.replace(at + 8, 4, value);
        heic.replace(at + 12, 4, value);
    }
    return heic;
}

// A picture refused for its size says so; a damaged or foreign one is unreadable.
TEST(ImageRefusal, TooLargeIsToldApartFromUnreadable)
{
    const QByteArray png = encoded(filled(64, 48), "png");
    // The same shape serves both outcomes: alone it must be read, plain or gzipped; behind
    // kMaxSvgBytes spaces, or repeated kMaxSvgElements times, it must be refused as too large.
    const QByteArray circle = "<circle cx=\"50\" cy=\"50\" r=\"40\" fill=\"#1e6fd9\"/>";
    const struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<ImageRefusal> refusal;  // none: read
    } cases[] = {
        {"foto.jpg", encoded(filled(640, 480), "jpeg"), std::nullopt},
        {"logo.svg", svg(circle), std::nullopt},
        {"logo.svgz", gzipped(svg(circle)), std::nullopt},
        {"testo.jpg", "non sono una foto\n", ImageRefusal::unreadable},
        {"vuota.png", QByteArray(), ImageRefusal::unreadable},
        {"tagliata.png", png.left(png.size() / 2), ImageRefusal::unreadable},
        {"tagliata.heic", fixture("photos/red-blue-2000x1000.heic").left(500), ImageRefusal::unreadable},
        {"svgz rotto.svgz", gzipped(svg(circle)).left(30), ImageRefusal::unreadable},
        // 900 megapixels claimed: refused for its size before anything is decoded.
        {"enorme.jpg", jpegClaiming(false, 30000, 30000), ImageRefusal::tooLarge},
        // A progressive 200-megapixel file keeps every coefficient: more than the budget.
        {"progressiva.jpg", jpegClaiming(true, 14142, 14142), ImageRefusal::tooLarge},
        {"enorme.heic", heicClaimingEveryBox(14000), ImageRefusal::tooLarge},
        {"pesante.svg", svg(QByteArray(int(kMaxSvgBytes), ' ') + circle), ImageRefusal::tooLarge},
        {"affollata.svg", svg(circle.repeated(kMaxSvgElements)), ImageRefusal::tooLarge},
        // A few kilobytes that inflate past the bound.
        {"bomba.svgz", gzipped(svg(QByteArray(int(kMaxSvgBytes) * 8, ' ') + circle)), ImageRefusal::tooLarge},
    };
    TempTree tree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReducedImage result = readReducedImage(tree.write(QString::fromUtf8(c.name), c.bytes), 1400);
        EXPECT_EQ(result.image.has_value(), !c.refusal);
        // The reason is compared just when a refusal was expected and took place. If an image came
        // back instead, the check above has already failed.
        if (c.refusal && !result.image) {
            EXPECT_EQ(result.refusal, *c.refusal);
        }
    }
}

// A HEIC whose decode to full-size RGB does not fit the budget is reduced straight from its
// decoded planes, with the same colours; with less room still, it is too large.
TEST(ImageRefusal, AHeicTooLargeToConvertWholeIsReducedFromItsPlanes)
{
    TempTree tree;
    const QString path = tree.write(QStringLiteral("rosso-blu.heic"), fixture("photos/red-blue-2000x1000.heic"));
    const qint64 fileBytes = QFileInfo(path).size();
    const HeifDecodeSize size{QSize(2000, 1000), QSize(2000, 1000), 0};
    // The file's own bytes are added because the budget must hold them along with the decode. Both
    // estimates include them, so the budgets below can be set to the byte.
    const qint64 whole = heifDecodeBytes(size, 1, 1400) + fileBytes;
    const qint64 planar = heifPlanarDecodeBytes(size, 1, 1400) + fileBytes;
    // If the planar way were not cheaper, the tight budget would have room for the whole
    // conversion too, and the test would not reach the second path.
    ASSERT_LT(planar, whole);

    ImageBudget roomy(whole);
    const ReducedImage reference = readReducedImage(path, 1400, roomy);
    ASSERT_TRUE(reference.image);

    ImageBudget tight(planar);
    const ReducedImage reduced = readReducedImage(path, 1400, tight);
    ASSERT_TRUE(reduced.image);
    ASSERT_EQ(reduced.image->size(), QSize(1400, 700));
    EXPECT_LE(tight.peak(), planar);
    // The points lie on both sides of the middle column, 700, and no closer to it than 100 pixels,
    // so both halves of the picture are compared.
    for (const QPoint at : {QPoint(100, 100), QPoint(600, 350), QPoint(800, 350), QPoint(1300, 600)}) {
        const QColor expected = reference.image->pixelColor(at);
        const QColor actual = reduced.image->pixelColor(at);
        // The differences of the three channels are added up: 8 in each makes 24 and passes, 9 in
        // each makes 27 and fails. The slack allows for rounding when scaling and colour
        // conversion take different routes.
        EXPECT_LE(std::abs(actual.red() - expected.red()) + std::abs(actual.green() - expected.green())
                      + std::abs(actual.blue() - expected.blue()),
                  24)
            << at.x() << "," << at.y() << " " << qPrintable(actual.name()) << " vs " << qPrintable(expected.name());
    }

    // One byte below the planar need is enough for a refusal, and the reason must be size, as the
    // file itself is readable.
    ImageBudget tooTight(planar - 1);
    const ReducedImage refused = readReducedImage(path, 1400, tooTight);
    EXPECT_FALSE(refused.image);
    EXPECT_EQ(refused.refusal, ImageRefusal::tooLarge);

    // A 48.8-megapixel photo saved as one picture, as some phones write it, fits the shared
    // budget this way and not the other.
    const HeifDecodeSize phone{QSize(8064, 6048), QSize(8064, 6048), 0};
    const qint64 phoneFile = 12 * 1024 * 1024;
    // 8064 × 6048 is 48,771,072 pixels. The two checks place the shared total between the costs of
    // the two ways, so changing that total or either estimate can break them.
    EXPECT_GT(heifDecodeBytes(phone, 1, 1400) + phoneFile, ImageBudget::shared().total());
    EXPECT_LE(heifPlanarDecodeBytes(phone, 1, 1400) + phoneFile, ImageBudget::shared().total());
}

} // namespace
