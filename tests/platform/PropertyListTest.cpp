/*
 * Property lists in XML and binary form are parsed from fixtures and read through typed accessors
 * that return an empty optional on a mismatch. The tests expect both forms to give the same
 * values, and damaged or overly deep input to give no dictionary.
 */
#include "platform/PropertyList.h"
#include "support/TempTree.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

TEST(PropertyList, XmlAndBinaryGiveTheSameTypedTree)
{
    for (const char* name : {"plist/dictionary.xml", "plist/dictionary.bin"}) {
        const auto dict = parsePropertyListDictionary(fixture(name));
        ASSERT_TRUE(dict.has_value()) << name;
        EXPECT_EQ(textValue(dict->value("VolumeName")), QString::fromUtf8("Macintosh HD \u00E8"));
        EXPECT_EQ(integerValue(dict->value("TotalSize")), 494384795648LL);
        EXPECT_EQ(integerValue(dict->value("Offset")), -12);
        EXPECT_EQ(flagValue(dict->value("SolidState")), true);
        EXPECT_EQ(dict->value("Ratio").typeId(), QMetaType::Double);
        // The length is explicit because the first byte is a NUL.
        EXPECT_EQ(dict->value("Blob").toByteArray(), QByteArray("\x00\x01\x02", 3));
        EXPECT_EQ(dict->value("Stamp").toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
        const auto parts = listValue(dict->value("Parts"));
        ASSERT_TRUE(parts.has_value());
        ASSERT_EQ(parts->size(), 2);
        EXPECT_EQ(dictionaryValue(parts->at(0))->value("Name").toString(), "disk3");
    }
}

TEST(PropertyList, TypedReadsNeverCoerce)
{
    EXPECT_EQ(textValue(QVariant(5)), std::nullopt);
    EXPECT_EQ(integerValue(QVariant(QString("5"))), std::nullopt);
    EXPECT_EQ(integerValue(QVariant(true)), std::nullopt);
    // A fractional number is accepted and cut to its whole part, while infinity has no integer to
    // give.
    EXPECT_EQ(integerValue(QVariant(7.9)), 7);
    EXPECT_EQ(integerValue(QVariant(std::numeric_limits<double>::infinity())), std::nullopt);
    EXPECT_EQ(flagValue(QVariant(1)), std::nullopt);
    EXPECT_EQ(dictionaryValue(QVariant(QVariantList{})), std::nullopt);
    EXPECT_EQ(listValue(QVariant(QVariantMap{})), std::nullopt);
}

TEST(PropertyList, BadInputGivesNone)
{
    const QByteArray xml = fixture("plist/dictionary.xml");
    const QByteArray binary = fixture("plist/dictionary.bin");
    QByteArray deep = "<plist version=\"1.0\">";
    for (int i = 0; i < 5000; ++i)
        deep += "<array>";
    for (int i = 0; i < 5000; ++i)
        deep += "</array>";
    deep += "</plist>";
    // Cutting 9 bytes off the binary list damages its trailer, which takes up the last 32 bytes.
    // The nested arrays are balanced, so their tags alone are no reason for refusal.
    const QByteArray cases[] = {
        {},
        "garbage",
        xml.left(xml.size() / 2),
        binary.left(binary.size() - 9),
        "bplist00" + QByteArray(64, '\xff'),
        QByteArray(100'000, '\0'),
        deep,
    };
    // The bytes are shown as hex because several cases are not printable.
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(parsePropertyListDictionary(bytes), std::nullopt) << bytes.left(40).toHex().constData();
}

} // namespace
