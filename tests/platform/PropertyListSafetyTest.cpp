#include "platform/PlistSafety.h"
#include "platform/PropertyList.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <QtEndian>

using namespace rodad;

namespace {

QByteArray xmlNest(int levels, const QByteArray& before = {})
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + before + QByteArray("<array>").repeated(levels)
           + "<true/>" + QByteArray("</array>").repeated(levels) + "</plist>";
}

void appendBigEndian(QByteArray& out, quint64 value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

// A binary list of arrays, each holding `fanOut` references to the next one; the last
// holds a reference back to object `tailTarget` (none when negative).
QByteArray binaryNest(quint32 levels, int tailTarget = -1, int fanOut = 1)
{
    QByteArray out = "bplist00";
    std::vector<quint64> offsets;
    for (quint32 i = 0; i < levels; ++i) {
        offsets.push_back(static_cast<quint64>(out.size()));
        const bool last = i + 1 == levels;
        if (!last) {
            out.append(static_cast<char>(0xA0 | fanOut));
            for (int ref = 0; ref < fanOut; ++ref)
                appendBigEndian(out, i + 1, 4);
        } else if (tailTarget >= 0) {
            out.append(static_cast<char>(0xA1));
            appendBigEndian(out, static_cast<quint64>(tailTarget), 4);
        } else {
            out.append(static_cast<char>(0xA0));
        }
    }
    const quint64 table = static_cast<quint64>(out.size());
    for (const quint64 offset : offsets)
        appendBigEndian(out, offset, 4);
    out.append(QByteArray(6, '\0'));
    out.append(char(4));
    out.append(char(4));
    appendBigEndian(out, levels, 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, table, 8);
    return out;
}

// A binary list whose root is one text object (marker, then its bytes).
QByteArray binaryText(char marker, const QByteArray& content)
{
    QByteArray out = "bplist00";
    out.append(marker);
    out.append(content);
    const quint64 table = static_cast<quint64>(out.size());
    out.append(char(8));  // the one offset: right after the header
    out.append(QByteArray(6, '\0'));
    out.append(char(1));
    out.append(char(1));
    appendBigEndian(out, 1, 8);
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, table, 8);
    return out;
}

int depthOf(const QVariant& value)
{
    int depth = 0;
    QVariant current = value;
    while (current.typeId() == QMetaType::QVariantList && !current.toList().isEmpty()) {
        current = current.toList().front();
        ++depth;
    }
    return depth;
}

} // namespace

TEST(PropertyListSafety, ReasonableDepthsParse)
{
    const std::optional<QVariant> xml = parsePropertyList(xmlNest(100));
    ASSERT_TRUE(xml);
    EXPECT_EQ(depthOf(*xml), 100);
    const std::optional<QVariant> binary = parsePropertyList(binaryNest(100));
    ASSERT_TRUE(binary);
    EXPECT_EQ(depthOf(*binary), 99);
    // Many siblings are no depth at all.
    EXPECT_TRUE(parsePropertyList("<plist version=\"1.0\"><array>" + QByteArray("<array/>").repeated(10000)
                                  + QByteArray("<dict></dict>").repeated(10000) + "</array></plist>"));
}

TEST(PropertyListSafety, HostileDepthsAreRefusedWithoutCrashing)
{
    EXPECT_FALSE(parsePropertyList(xmlNest(300000)));
    EXPECT_FALSE(parsePropertyList(binaryNest(300000)));
    // Closing tags hidden in a comment or CDATA do not lower the count.
    EXPECT_FALSE(parsePropertyList(xmlNest(300000, "<!--" + QByteArray("</array>").repeated(300000) + "-->")));
    EXPECT_FALSE(
        parsePropertyList(xmlNest(300000, "<string><![CDATA[" + QByteArray("</array>").repeated(300000) + "]]></string>")));
    EXPECT_FALSE(isSafeForPlistParser(xmlNest(257), 256));
    EXPECT_TRUE(isSafeForPlistParser(xmlNest(256), 256));
}

TEST(PropertyListSafety, BrokenBinaryStructuresAreRefused)
{
    EXPECT_FALSE(parsePropertyList(binaryNest(5, 0)));  // the last array points back at the root
    QByteArray badTable = binaryNest(5);
    badTable[badTable.size() - 1] = char(0x7F);  // offset table beyond the file
    EXPECT_FALSE(parsePropertyList(badTable));
    QByteArray badRef = binaryNest(5);
    badRef[9] = char(0x7F);  // first reference far past the object count
    EXPECT_FALSE(parsePropertyList(badRef));
    EXPECT_FALSE(parsePropertyList(binaryNest(5).left(30)));
}

TEST(PropertyListSafety, TextsWithANulCharacterAreRefused)
{
    // libplist aborts the process when it hands out such a text or key.
    const QByteArray nul(1, '\0');
    EXPECT_FALSE(parsePropertyList("<plist version=\"1.0\"><string>/System/Lib" + nul + "ary</string></plist>"));
    EXPECT_FALSE(parsePropertyList("<plist version=\"1.0\"><dict><key>La" + nul + "bel</key><true/></dict></plist>"));
    EXPECT_FALSE(parsePropertyList(binaryText(char(0x53), QByteArray("a\0b", 3))));
    EXPECT_FALSE(parsePropertyList(binaryText(char(0x62), QByteArray("\0a\0\0", 4))));

    EXPECT_EQ(parsePropertyList(binaryText(char(0x53), "abc")), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(parsePropertyList(binaryText(char(0x62), QByteArray("\0a\0\xe9", 4))), QVariant(QStringLiteral("a\u00e9")));
}

TEST(PropertyListSafety, SharedObjectsCountOncePerReference)
{
    // Each array holds the next one twice: 24 levels are 2^24 - 1 nodes once copied out,
    // from a file of a few hundred bytes (also a seed of the property-list fuzz target).
    const QByteArray bomb = fixture(QStringLiteral("plist/shared-objects.bin"));
    ASSERT_EQ(bomb, binaryNest(24, -1, 2));
    EXPECT_FALSE(isSafeForPlistParser(bomb, 256));
    EXPECT_FALSE(parsePropertyList(bomb));

    // The budget is exact: 4 levels are 1 + 2 + 4 + 8 nodes.
    EXPECT_TRUE(isSafeForPlistParser(binaryNest(4, -1, 2), 256, 15));
    EXPECT_FALSE(isSafeForPlistParser(binaryNest(4, -1, 2), 256, 14));

    // The fuzzer's variants (one level turned into a UID, or cut short) still expand to tens
    // of thousands of nodes, which took seconds under the sanitizer: above the default budget.
    EXPECT_FALSE(parsePropertyList(fixture(QStringLiteral("plist/shared-objects-under-a-uid.bin"))));
    EXPECT_FALSE(parsePropertyList(fixture(QStringLiteral("plist/shared-objects-fuzzer-variant.bin"))));

    // Modest sharing is a valid list and parses in full.
    const std::optional<QVariant> shared = parsePropertyList(binaryNest(10, -1, 2));
    ASSERT_TRUE(shared);
    ASSERT_EQ(shared->toList().size(), 2);
    EXPECT_EQ(depthOf(shared->toList().at(1)), 8);
}
