/*
 * Tests the fonts prepared for reports at two levels. The first tests pass raw files to
 * directLookupFont() and check the result with Qt's font engine, with FreeType and by reading the
 * table directory directly; the helpers tables() and sum() do that reading without the code under
 * test. The later tests work with the registered families, comparing drawn pixels with the
 * installed fonts and waiting for the background preparation to deliver its faces. The font files
 * must be installed at the paths given, or the tests fail at their first assertions.
 */
#include "report/PrintFontFile.h"
#include "report/ReportFonts.h"
#include "app/brand/Typography.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QtEndian>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace rodad;

namespace {

// A file that cannot be opened gives an empty array, which is why callers assert that the result
// is not empty before using it.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Table tag → bytes, read from the directory the way a font reader does.
std::map<QByteArray, QByteArray> tables(const QByteArray& font)
{
    std::map<QByteArray, QByteArray> result;
    // The table count is at byte 4 and the directory starts at byte 12 with 16 bytes per record:
    // tag, checksum, offset, length. The third record therefore starts at 44. There are no bounds
    // checks, so the input must be a complete font.
    const int count = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < count; ++i) {
        const char* record = font.constData() + 12 + 16 * i;
        result[QByteArray(record, 4)] =
            font.mid(qFromBigEndian<quint32>(record + 8), qFromBigEndian<quint32>(record + 12));
    }
    return result;
}

// Font checksum: the data as big-endian 32-bit words, added with wrap-around at 32 bits.
quint32 sum(const QByteArray& data)
{
    QByteArray padded = data;
    // Fills the last word with zeros: 6 bytes get two more, while 8 bytes get none because of the
    // outer modulo.
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    quint32 total = 0;
    for (qsizetype at = 0; at < padded.size(); at += 4)
        total += qFromBigEndian<quint32>(padded.constData() + at);
    return total;
}

// Owns a FreeType library and one face for the length of a test. FreeType reads a memory face from
// the caller's buffer without copying it, so the bytes are kept as a member beside the face.
// Copying is disabled because two owners would release the same handles twice.
struct FreeTypeFace {
    explicit FreeTypeFace(const QByteArray& data) : bytes(data)
    {
        FT_Init_FreeType(&library);
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.constData()), FT_Long(bytes.size()), 0,
                           &face);
    }
    ~FreeTypeFace()
    {
        // The face stays null when the data could not be opened, and it has to go before the
        // library it belongs to.
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    // The Unicode table Qt's FreeType engine reads: the last one of the font.
    long engineTableFormat() const
    {
        FT_CharMap last = nullptr;
        for (int i = 0; i < face->num_charmaps; ++i) {
            if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE)
                last = face->charmaps[i];
        }
        // Without a Unicode table the result is -1, which cannot be mistaken for a format number.
        return last ? FT_Get_CMap_Format(last) : -1;
    }

    QByteArray bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// The parameter is the path of an installed font file.
class DirectLookupFont : public ::testing::TestWithParam<const char*> {};

TEST_P(DirectLookupFont, SameGlyphForEveryCharacterAndOnlyTheFamilyRenamed)
{
    const QByteArray original = contents(QString::fromUtf8(GetParam()));
    ASSERT_FALSE(original.isEmpty()) << GetParam();
    const QByteArray prepared = directLookupFont(original, QStringLiteral("Test "));
    ASSERT_FALSE(prepared.isEmpty());

    // Every code point, surrogates aside, through Qt's own font engine.
    QString everything;
    // Surrogates are left out because they are not characters on their own. Code points above
    // 0xFFFF take two QChars in the string but still ask for one glyph.
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code < 0xD800 || code > 0xDFFF)
            everything += QString::fromUcs4(&code, 1);
    }
    const QRawFont before(original, 12, QFont::PreferNoHinting);
    const QRawFont after(prepared, 12, QFont::PreferNoHinting);
    ASSERT_TRUE(after.isValid());
    const QList<quint32> expected = before.glyphIndexesForString(everything);
    // Guards the next comparison: if the original mapped almost nothing, two equally useless lists
    // would match.
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](quint32 glyph) { return glyph != 0; }), 2000);
    // Comparing inside EXPECT_TRUE keeps a failure from printing more than a million glyph
    // numbers.
    EXPECT_TRUE(after.glyphIndexesForString(everything) == expected);

    const FreeTypeFace originalFace(original);
    const FreeTypeFace preparedFace(prepared);
    ASSERT_TRUE(originalFace.face && preparedFace.face);
    EXPECT_EQ(preparedFace.engineTableFormat(), 10) << "one array step per character";
    EXPECT_EQ(QString::fromUtf8(preparedFace.face->family_name),
              QStringLiteral("Test ") + QString::fromUtf8(originalFace.face->family_name));
    // The PostScript name has to survive the renaming, unlike the family name checked above.
    EXPECT_STREQ(FT_Get_Postscript_Name(preparedFace.face), FT_Get_Postscript_Name(originalFace.face));

    // Glyphs, metrics and everything else: the same bytes. The file adds up as a font must.
    const std::map<QByteArray, QByteArray> originalTables = tables(original);
    const std::map<QByteArray, QByteArray> preparedTables = tables(prepared);
    ASSERT_EQ(preparedTables.size(), originalTables.size());
    for (const auto& [tag, data] : originalTables) {
        ASSERT_EQ(preparedTables.count(tag), 1u) << tag.constData();
        if (tag == "head") {
            // Bytes 8 to 11 of head hold an adjustment that depends on the whole file, so they
            // change with the new cmap and name tables. The comparison starts after them.
            EXPECT_EQ(preparedTables.at(tag).mid(12), data.mid(12));
        } else if (tag != "cmap" && tag != "name") {
            EXPECT_TRUE(preparedTables.at(tag) == data) << tag.constData();
        }
    }
    // The adjustment in head exists to bring the sum of the whole file to this constant.
    EXPECT_EQ(sum(prepared), 0xB1B0AFBAu);
    const int count = qFromBigEndian<quint16>(prepared.constData() + 4);
    for (int i = 0; i < count; ++i) {
        const char* record = prepared.constData() + 12 + 16 * i;
        QByteArray data = prepared.mid(qFromBigEndian<quint32>(record + 8), qFromBigEndian<quint32>(record + 12));
        // The checksum of head is defined with its adjustment field set to zero, since that field
        // is computed after the table checksums.
        if (QByteArray(record, 4) == "head")
            data.replace(8, 4, QByteArray(4, '\0'));
        EXPECT_EQ(qFromBigEndian<quint32>(record + 4), sum(data)) << QByteArray(record, 4).constData();
    }
}

INSTANTIATE_TEST_SUITE_P(PackageFonts, DirectLookupFont,
                         ::testing::Values("/usr/share/fonts/opentype/inter/Inter-Medium.otf",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));

TEST(DirectLookupFontInput, DataThatIsNotOneReadableFontGivesNothing)
{
    const QByteArray font = contents(QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Regular.otf"));
    ASSERT_FALSE(font.isEmpty());
    QByteArray collection = font;
    // This tag at the start marks a collection of several fonts.
    collection.replace(0, 4, "ttcf");
    QByteArray pastTheEnd = font;
    // Byte 20 is the offset field of the first directory record. Set to the file size, it places
    // the table's start right at the end of the data.
    qToBigEndian<quint32>(quint32(font.size()), pastTheEnd.data() + 12 + 8);
    QByteArray noTables = font.left(12);
    // The count is cleared as well, so the 12 bytes form a consistent header with no tables rather
    // than another cut directory.
    qToBigEndian<quint16>(0, noTables.data() + 4);
    // One kind of damage for each case; the cut at 100 bytes leaves room for five and a half
    // records after the header.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", {}},
        {"text", QByteArrayLiteral("not a font at all, only words")},
        {"directory cut short", font.left(100)},
        {"collection", collection},
        {"table past the end", pastTheEnd},
        {"no tables", noTables},
    };
    for (const auto& example : cases)
        EXPECT_TRUE(directLookupFont(example.data, QStringLiteral("Test ")).isEmpty()) << example.name;
}

// The report's families are the prepared copies, and they draw exactly the letters of
// the installed families in every weight the report uses.
TEST(ReportFonts, PrintFamiliesDrawTheInstalledLetters)
{
    ensureReportFonts();
    // If the names were equal, the pixel comparison below would set a family against itself and
    // pass without testing anything.
    ASSERT_NE(reportFontFamily(), interfaceFamily());
    ASSERT_NE(reportMonospacedFamily(), monospaceFamily());
    const QString sample = QStringLiteral("Verifica già completata: 91% · C02BENCH0001 — “Perché” ½ €");
    auto drawn = [&sample](const QString& family, QFont::Weight weight) {
        QFont font(family);
        font.setPixelSize(18);
        font.setWeight(weight);
        font.setHintingPreference(QFont::PreferNoHinting);
        QImage image(900, 40, QImage::Format_RGB32);
        // A new QImage has undefined pixels; without the fill, equal drawings could compare as
        // different.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(QPointF(4, 28), sample);
        return image;
    };
    for (QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
        const QImage installed = drawn(interfaceFamily(), weight);
        EXPECT_TRUE(drawn(reportFontFamily(), weight) == installed) << int(weight);
        // Weights must differ, or the comparison proves nothing.
        if (weight != QFont::Normal) {
            EXPECT_FALSE(installed == drawn(interfaceFamily(), QFont::Normal)) << int(weight);
        }
    }
    // The monospaced family is compared in two weights, without the check that they differ from
    // each other.
    for (QFont::Weight weight : {QFont::Normal, QFont::Bold})
        EXPECT_TRUE(drawn(reportMonospacedFamily(), weight) == drawn(monospaceFamily(), weight)) << int(weight);
}

} // namespace

// Prepared on a worker thread after start-up, the faces reach the font database on the
// main thread by themselves, before any report asks for them.
TEST(ReportFonts, BackgroundPreparationAddsThePrintFamiliesUnasked)
{
    prepareReportFontsInBackground();
    prepareReportFontsInBackground();  // a second call starts nothing more
    const QString inter = QStringLiteral("Rodad Print Inter");
    const QString mono = QStringLiteral("Rodad Print DejaVu Sans Mono");
    // qWaitFor() runs the event loop, which the main thread needs to receive the worker's result.
    // Once the monospaced family appears, the other must already be there, as it is checked
    // without a further wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFontDatabase::families().contains(mono); }, 60000));
    EXPECT_TRUE(QFontDatabase::families().contains(inter));
    // The family getters are called after the wait, so in this test they cannot be what added the
    // fonts.
    EXPECT_EQ(reportFontFamily(), inter);
    EXPECT_EQ(reportMonospacedFamily(), mono);
}
