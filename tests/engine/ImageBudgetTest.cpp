/*
 * Tests that the memory a photo needs is worked out from its headers, reserved from a budget, and
 * refused when it cannot fit. Generated JPEGs and a HEIC fixture are patched to claim sizes their
 * data does not have, which makes a huge picture cheap to test. The estimates are checked by
 * themselves first, then through loadReducedImage, which returns nothing for a refused file.
 * Further tests run decodes in parallel against one budget and try paths that are not regular
 * files.
 */
#include "engine/HeifDecodeSize.h"
#include "engine/ImageBudget.h"
#include "engine/ImageLoader.h"
#include "engine/JpegDecoder.h"
#include "support/NonFiles.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTest>
#include <QtConcurrent>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// 268,435,456 bytes, the yardstick for the estimates in the first test. Loads that pass no budget
// of their own do not take their limit from this constant.
constexpr qint64 kBudget = 256LL * 1024 * 1024;

// Noise compresses badly, so a cut anywhere lands inside picture data.
QByteArray noiseJpeg(int side, bool progressive)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on each run, so a failure at a given cut can be
    // repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        throw std::runtime_error("cannot encode test image");
    return bytes;
}

// The same file with a frame header that claims another size.
QByteArray claiming(QByteArray jpeg, int width, int height)
{
    // C0 opens a baseline frame and C2 a progressive one, so this works for both kinds noiseJpeg
    // can write. Compressed picture data puts a zero byte after FF, so the search does not match
    // inside it.
    for (const char marker : {'\xC0', '\xC2'}) {
        const qsizetype frame = jpeg.indexOf(QByteArray("\xFF") + marker);
        if (frame < 0)
            continue;
        // Counted from the FF byte, the marker takes 2 bytes, the segment length 2 and the sample
        // precision 1, so the height starts at 5 and the width at 7. Both are big-endian: 14142 is
        // 0x373E, stored as 37 3E.
        jpeg[frame + 5] = char(height >> 8);
        jpeg[frame + 6] = char(height & 0xFF);
        jpeg[frame + 7] = char(width >> 8);
        jpeg[frame + 8] = char(width & 0xFF);
        return jpeg;
    }
    throw std::runtime_error("no frame header");
}

TEST(ImageBudget, DecoderMemoryIsToldByTheHeader)
{
    const struct Case {
        const char* what;
        bool progressive;
        int width;
        int height;
        bool fits;
    } cases[] = {
        // Reduced while decoding, a baseline file needs little whatever its size.
        {"100-megapixel baseline photo", false, 12000, 8400, true},
        {"200-megapixel baseline", false, 14142, 14142, true},
        // A progressive file keeps every coefficient until its last scan: 3 bytes a pixel in 4:2:0.
        {"48-megapixel progressive photo", true, 8000, 6000, true},
        {"200-megapixel progressive", true, 14142, 14142, false},
    };
    for (const Case& c : cases) {
        const std::optional<qint64> bytes =
            jpegDecoderBytes(claiming(noiseJpeg(64, c.progressive), c.width, c.height), 1400);
        ASSERT_TRUE(bytes) << c.what;
        EXPECT_EQ(*bytes <= kBudget, c.fits) << c.what << ": " << *bytes;
    }
    // 14142 × 14142 is about 200 million pixels, and 3 bytes for each make some 600 million, more
    // than twice the 268 million of the budget. At 8000 × 6000 the same sum gives 144 million,
    // which fits.
    EXPECT_GT(*jpegDecoderBytes(claiming(noiseJpeg(64, true), 14142, 14142), 1400), 2 * kBudget);
    EXPECT_EQ(jpegDecoderBytes("not a jpeg", 1400), std::nullopt);
}

TEST(ImageBudget, JpegsBeyondTheBudgetOrEndingEarlyAreRefused)
{
    TempTree tree;
    const QByteArray whole = noiseJpeg(256, false);
    const QByteArray wholeProgressive = noiseJpeg(256, true);
    // The uncut files must load first, otherwise the refusals below would say nothing about where
    // the data ends.
    ASSERT_TRUE(loadReducedImage(tree.write("whole.jpg", whole), 1400));
    ASSERT_TRUE(loadReducedImage(tree.write("whole-progressive.jpg", wholeProgressive), 1400));

    // The rows separate two causes. The first fails on memory alone; header-only.jpg claims a
    // baseline size that the previous test accepts, so what must stop it is its missing picture
    // data.
    const struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"bomb.jpg", claiming(noiseJpeg(64, true), 14142, 14142)},
        // The end-of-image marker is there, but the picture data stops halfway.
        {"short-with-end.jpg", whole.left(whole.size() / 2) + "\xFF\xD9"},
        {"short-progressive-with-end.jpg", wholeProgressive.left(wholeProgressive.size() / 2) + "\xFF\xD9"},
        {"short.jpg", whole.left(whole.size() / 2)},
        {"header-only.jpg", claiming(whole, 12000, 8400).left(700)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadReducedImage(tree.write(c.name, c.bytes), 1400), std::nullopt) << c.name;
}

TEST(ImageBudget, HeicBeyondTheBudgetIsRefusedBeforeDecoding)
{
    // The fixture with every image size box claiming 14000 × 14000.
    QByteArray heic = fixture("photos/red-blue-2000x1000.heic");
    int boxes = 0;
    for (qsizetype at = heic.indexOf("ispe"); at >= 0; at = heic.indexOf("ispe", at + 4), ++boxes) {
        // The match is on the box type. After its 4 bytes come 4 of version and flags, so the
        // width is at 8 and the height at 12.
        for (const qsizetype field : {at + 8, at + 12}) {
            // The explicit length is needed because the literal starts with zero bytes, which
            // would otherwise end it at once. 0x36B0 is 14000.
            const QByteArray side("\x00\x00\x36\xB0", 4);  // 14000
            heic.replace(field, 4, side);
        }
    }
    ASSERT_GT(boxes, 0);
    TempTree tree;
    EXPECT_EQ(loadReducedImage(tree.write("huge.heic", heic), 1400), std::nullopt);
}

// The decoder allocates what the HEVC stream codes, whatever the 'ispe' box claims: a
// picture coded 11000 × 11000 behind a box claiming 1000 × 1000 is refused undecoded.
TEST(ImageBudget, HeicIsMeasuredByItsCodedPictureNotByWhatItsBoxClaims)
{
    const QByteArray honest = fixture("photos/red-blue-2000x1000.heic");
    const QByteArray lying = fixture("photos/coded-11000x11000-ispe-1000x1000.heic");
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QSize> coded;
    };
    const std::vector<Case> cases = {
        {"honest", honest, QSize(2000, 1000)},
        {"coded larger than claimed", lying, QSize(11000, 11000)},
        {"cut inside its boxes", honest.left(300), std::nullopt},
        {"no boxes at all", QByteArray(400, '\xFF'), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<HeifDecodeSize> size = heifDecodeSize(c.bytes);
        // Stopping here on a mismatch keeps the dereference of c.coded below valid, since both
        // optionals are then known to agree.
        ASSERT_EQ(size.has_value(), c.coded.has_value()) << c.name;
        if (size) {
            EXPECT_EQ(size->image, *c.coded) << c.name;
            EXPECT_EQ(size->largestCoded, *c.coded) << c.name;
        }
    }
    TempTree tree;
    EXPECT_EQ(loadReducedImage(tree.write("lying.heic", lying), 1400), std::nullopt);
    const std::optional<QImage> image = loadReducedImage(tree.write("honest.heic", honest), 1400);
    ASSERT_TRUE(image);
    // 1400 bounds the longer side: 2000 × 1000 is scaled by 0.7 to 1400 × 700.
    EXPECT_EQ(image->size(), QSize(1400, 700));
    // A real 49 MP photo, a grid of small tiles, stays within the budget with its copies.
    EXPECT_LT(heifDecodeBytes({QSize(8064, 6048), QSize(512, 512), 0}, 1, 1400) + 8'000'000,
              256LL * 1024 * 1024);
}

// A decode starts only when the budget has room: the second waits for the first.
TEST(ImageBudget, ADecodeWaitsUntilTheBudgetHasRoomAndMoreThanAllIsRefused)
{
    ImageBudget budget(100);
    // 101 can never fit in a total of 100, so reserve must return empty at once instead of waiting
    // for room.
    EXPECT_FALSE(budget.reserve(101));
    std::optional<ImageBudget::Reservation> first = budget.reserve(60);
    ASSERT_TRUE(first);
    EXPECT_EQ(budget.held(), 60);

    std::atomic<bool> started{false};
    std::thread second([&] {
        const std::optional<ImageBudget::Reservation> held = budget.reserve(60);
        started = held.has_value();
    });
    // Watching the waiting count, rather than sleeping, ensures the second thread is held up
    // before started is read. It has to wait because 60 + 60 exceeds 100.
    ASSERT_TRUE(QTest::qWaitFor([&] { return budget.waiting() == 1; }, 60'000));
    EXPECT_FALSE(started);
    // Destroying the reservation gives its 60 back and lets the waiter go on. The join must come
    // before the checks below, as the second reservation is released when its thread's lambda
    // ends.
    first.reset();
    second.join();
    EXPECT_TRUE(started);
    EXPECT_EQ(budget.held(), 0);
    // A peak of 120 would mean that both reservations had been held together.
    EXPECT_EQ(budget.peak(), 60);
}

// Many photos at once share one budget: at no time do their decodes hold more, and every
// photo still comes out, one after the other where they do not fit together.
TEST(ImageBudget, PhotosDecodedTogetherStayWithinOneBudget)
{
    TempTree tree;
    const QString heic = QStringLiteral(RODAD_FIXTURES "/photos/red-blue-2000x1000.heic");
    const QString jpeg = tree.write("noise.jpg", noiseJpeg(1024, true));
    QStringList work;
    for (int round = 0; round < 8; ++round)
        work << heic << jpeg;
    // Room for one HEIC decode at a time, not two.
    const qint64 oneHeic = heifDecodeBytes({QSize(2000, 1000), QSize(2000, 1000), 0}, 1, 1400) + 1000;
    // One and a half decodes: a single HEIC fits, while two at once would need 2.0 and must take
    // turns.
    ImageBudget budget(oneHeic + oneHeic / 2);
    // blockingMapped returns results in input order, whichever thread ends first, so even
    // positions are the HEIC and odd ones the JPEG.
    const QList<QSize> sizes = QtConcurrent::blockingMapped(work, [&](const QString& path) {
        const std::optional<QImage> image = loadReducedImage(path, 1400, budget);
        return image ? image->size() : QSize();
    });
    for (qsizetype i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(sizes.at(i), i % 2 == 0 ? QSize(1400, 700) : QSize(1024, 1024)) << i;
    // Taking off the 1000 bytes of slack leaves the bare HEIC estimate. A lower peak would show
    // that the decodes had not reserved their memory from this budget.
    EXPECT_GE(budget.peak(), oneHeic - 1000);
    EXPECT_EQ(budget.held(), 0);
}

TEST(ImageBudget, APhotoThatIsNotAFileIsRefusedWithoutBlocking)
{
    TempTree tree;
    const QString fifo = makeFifo(tree, "photo.jpg");
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened
    // it without precautions would hang here.
    EXPECT_EQ(returnsWithoutBlocking(fifo, [&] { return loadReducedImage(fifo, 1400); }), std::nullopt);
    // This source has no end, so reading it whole would not finish.
    EXPECT_EQ(loadReducedImage(linkToEndlessDevice(tree, "zero.jpg"), 1400), std::nullopt);
    EXPECT_EQ(loadReducedImage(tree.folder("folder.jpg"), 1400), std::nullopt);
}

TEST(ImageBudget, ManyThreadsDecodeAtOnce)
{
    TempTree tree;
    QImage png(300, 200, QImage::Format_RGB32);
    png.fill(Qt::green);
    const QString pngPath = tree.path("green.png");
    ASSERT_TRUE(png.save(pngPath));
    const QStringList paths{tree.write("noise.jpg", noiseJpeg(512, false)),
                            tree.write("noise-progressive.jpg", noiseJpeg(512, true)), pngPath,
                            QStringLiteral(RODAD_FIXTURES "/photos/red-blue-2000x1000.heic")};
    QStringList work;
    for (int round = 0; round < 8; ++round)
        work += paths;
    const QList<QSize> sizes = QtConcurrent::blockingMapped(work, [](const QString& path) {
        const std::optional<QImage> image = loadReducedImage(path, 400);
        return image ? image->size() : QSize();
    });
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // The limit is 400 on the longer side. 2000 × 1000 becomes 400 × 200 and the 512-pixel
        // squares become 400 × 400, while the 300 × 200 PNG is already smaller and is not
        // enlarged.
        const QSize expected = work.at(i).endsWith(".heic") ? QSize(400, 200)
                               : work.at(i).endsWith(".png") ? QSize(300, 200)
                                                              : QSize(400, 400);
        EXPECT_EQ(sizes.at(i), expected) << work.at(i).toStdString();
    }
}

} // namespace
