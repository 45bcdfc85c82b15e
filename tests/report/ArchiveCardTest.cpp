/*
 * Writes archive entries as JSON cards, reads them back, and checks which cards the decoder
 * refuses. Most tests start from one valid card and change a single key or value, so that a
 * refusal can have only that cause. The decoder is strict about the known keys, their types and
 * the date format, and lenient about whitespace and unknown keys. The final test covers the ids
 * that may serve as folder names.
 */
#include "ArchiveTestSupport.h"

#include "report/archive/ArchiveEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace rodad;
using archivetest::sampleEntry;
using archivetest::utc;

namespace {

QJsonObject sampleCard()
{
    // Goes through the real encoder and back to a JSON object, so the tests can edit single keys
    // of a card that is otherwise valid.
    return QJsonDocument::fromJson(encodeArchiveCard(sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5, 14, 7, 9))))
        .object();
}

QByteArray withValue(const QString& key, const QJsonValue& value)
{
    QJsonObject card = sampleCard();
    // Inserting under an existing key replaces its value, so the card keeps its number of keys.
    card.insert(key, value);
    return QJsonDocument(card).toJson();
}

TEST(ArchiveCard, RoundTripsEveryField)
{
    const ArchiveEntry entry = sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5, 14, 7, 9));
    const auto decoded = decodeArchiveCard(encodeArchiveCard(entry));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, entry);
    // Equal entries must hash alike, or a QSet or QHash would treat a reloaded entry as a
    // different one.
    EXPECT_EQ(qHash(*decoded), qHash(entry));

    // An empty list and an empty text are values, not missing keys, and must come back as such.
    ArchiveEntry empty = entry;
    empty.failedTests.clear();
    empty.reference.clear();
    empty.grade = QStringLiteral("\u2014");
    const auto decodedEmpty = decodeArchiveCard(encodeArchiveCard(empty));
    ASSERT_TRUE(decodedEmpty.has_value());
    EXPECT_EQ(*decodedEmpty, empty);
}

TEST(ArchiveCard, IsPrettyPrintedWithSortedKeysAndAUtcDateInWholeSeconds)
{
    // 15:07:09.750 in Rome is 14:07:09 UTC; the fraction is not written.
    const QDateTime rome(QDate(2026, 3, 5), QTime(15, 7, 9, 750), QTimeZone("Europe/Rome"));
    const QByteArray card = encodeArchiveCard(sampleEntry("VXR-20260305-AB2C", rome));
    const QString text = QString::fromUtf8(card);

    QStringList keys;
    // Takes a quoted name at the start of a line only when a colon follows, so the items of the
    // failedTests array are not mistaken for keys.
    const QRegularExpression keyLine(QStringLiteral("^\\s+\"(\\w+)\":"), QRegularExpression::MultilineOption);
    for (auto match = keyLine.globalMatch(text); match.hasNext();)
        keys << match.next().captured(1);
    EXPECT_EQ(keys, (QStringList{"appVersion", "battery", "chip", "date", "failedTests", "grade",
                                 "gradeTitle", "id", "macOS", "memory", "model", "operatorName",
                                 "pendingChecks", "pendingTests", "reference", "serial",
                                 "shopName", "storage"}));
    EXPECT_TRUE(text.contains(QStringLiteral("\"date\": \"2026-03-05T14:07:09Z\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"pendingTests\": 2,"))) << "an integer, not a text";
    EXPECT_TRUE(text.contains(QStringLiteral("Wi\u2011Fi"))) << "UTF-8 written as is";
    // The CSV list starts with a byte order mark; a card must not.
    EXPECT_FALSE(card.startsWith("\xEF\xBB\xBF"));

    const auto decoded = decodeArchiveCard(card);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->date, utc(2026, 3, 5, 14, 7, 9));
}

TEST(ArchiveCard, AcceptsAnyWhitespaceAndExtraKeys)
{
    QJsonObject card = sampleCard();
    card.insert("futureField", QJsonArray{1, 2});
    const auto compact = decodeArchiveCard(QJsonDocument(card).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(compact.has_value());
    EXPECT_EQ(compact->id, QStringLiteral("VXR-20260305-AB2C"));
    // 3.0 is still a whole number.
    QByteArray written = QJsonDocument(card).toJson(QJsonDocument::Compact);
    // Makes sure that the replacement below finds its text. Otherwise the card would keep its 1
    // and 3.0 would never be tried.
    ASSERT_TRUE(written.contains("\"pendingChecks\":1,"));
    const auto whole = decodeArchiveCard(written.replace("\"pendingChecks\":1,", "\"pendingChecks\":3.0,"));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->pendingChecks, 3);
}

TEST(ArchiveCard, ExtraKeysAnywhereAmongTheKnownOnesChangeNothing)
{
    // Keys that sort before, between and after the 18, close to their names.
    const char* extras[] = {"", "0", "Z", "a", "appVersio", "appVersionX", "chipset", "dat", "datf",
                            "idx", "pending", "pendingChecksX", "serialN", "storagf", "zzz", "\xC3\xA9t\xC3\xA9"};
    const QJsonObject card = sampleCard();
    const std::optional<ArchiveEntry> plain = decodeArchiveCard(QJsonDocument(card).toJson());
    ASSERT_TRUE(plain.has_value());
    for (const char* extra : extras) {
        QJsonObject wider = card;
        wider.insert(QString::fromUtf8(extra), QJsonObject{{"x", QJsonArray{1, "y"}}});
        // Compares whole optionals: the card must be accepted and every field must equal the one
        // read without the extra key.
        EXPECT_EQ(decodeArchiveCard(QJsonDocument(wider).toJson()), plain) << extra;
        // In place of a missing key, an extra one is no help.
        for (const QString& key : card.keys()) {
            // One key added and one removed leaves 18 again, so counting keys cannot detect the
            // loss. An extra name that sorts next to the missing one must not be taken for it
            // either.
            QJsonObject broken = wider;
            broken.remove(key);
            EXPECT_FALSE(decodeArchiveCard(QJsonDocument(broken).toJson()).has_value()) << extra << " without " << key.toStdString();
        }
    }
    // A key written twice counts once, with its last value.
    QByteArray twice = QJsonDocument(card).toJson(QJsonDocument::Compact);
    // Position 1 is just after the opening brace, so the card's real grade comes later and wins
    // over the 7.
    twice.insert(1, "\"grade\":7,");
    ASSERT_TRUE(decodeArchiveCard(twice).has_value());
    EXPECT_EQ(decodeArchiveCard(twice)->grade, plain->grade);
    // Drops the closing brace so that the 7 can be appended as the last grade. Now the number
    // wins, and a number is refused where a text is due.
    twice.chop(1);
    EXPECT_FALSE(decodeArchiveCard(twice + ",\"grade\":7}").has_value());
}

TEST(ArchiveCard, EveryKeyIsRequired)
{
    const QJsonObject card = sampleCard();
    // Guards the loop below: a key missing from the sample would otherwise go untested.
    ASSERT_EQ(card.size(), 18);
    for (const QString& key : card.keys()) {
        QJsonObject broken = card;
        broken.remove(key);
        EXPECT_FALSE(decodeArchiveCard(QJsonDocument(broken).toJson()).has_value()) << key.toStdString();
    }
}

TEST(ArchiveCard, RefusesValuesOfTheWrongTypeOrShape)
{
    // The numbers fail for being text, fractional, null or far beyond an int. 1772719629 is the
    // sample's own moment in seconds since 1970, so only its type is wrong. Among the date texts
    // are a missing Z, an offset, a fraction, 30 February, hour 24 and fullwidth digits.
    // 1969-12-31T23:59:59Z lies one second before the first accepted date.
    const struct Case {
        const char* key;
        QJsonValue value;
    } cases[] = {
        {"pendingTests", "3"},
        {"pendingChecks", 2.5},
        {"pendingTests", QJsonValue::Null},
        {"pendingChecks", 1e300},
        {"id", 42},
        {"serial", QJsonValue::Null},
        {"failedTests", "Porte"},
        {"failedTests", QJsonArray{"Porte", 3}},
        {"date", 1772719629},
        {"date", "2026-03-05 14:07:09"},
        {"date", "2026-03-05T14:07:09"},
        {"date", "2026-03-05T14:07:09+01:00"},
        {"date", "2026-03-05T14:07:09.250Z"},
        {"date", "2026-02-30T14:07:09Z"},
        {"date", "2026-03-05T24:07:09Z"},
        {"date", "５０２６-03-05T14:07:09Z"},
        {"date", "ieri"},
        // Years no report was made in: 9999 shows as 10000 east of UTC.
        {"date", "9999-12-31T00:00:00Z"},
        {"date", "0001-01-01T00:00:00Z"},
        {"date", "1969-12-31T23:59:59Z"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decodeArchiveCard(withValue(c.key, c.value)).has_value())
            << c.key << " = " << QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString();
}

TEST(ArchiveCard, DatesFromNineteenSeventyToNinetyNinetyEightAreRead)
{
    // Both limits are inclusive; the refused neighbours are in the test above.
    for (const char* date : {"1970-01-01T00:00:00Z", "9998-12-31T23:59:59Z"}) {
        const std::optional<ArchiveEntry> entry = decodeArchiveCard(withValue("date", QString::fromLatin1(date)));
        ASSERT_TRUE(entry.has_value()) << date;
        EXPECT_EQ(entry->date, QDateTime::fromString(QString::fromLatin1(date), Qt::ISODate)) << date;
    }
}

TEST(ArchiveCard, RefusesWhatIsNotAJsonObject)
{
    // The last case is a real card cut three bytes short, as a write that broke off might leave
    // it.
    const QByteArray cases[] = {
        "", "[]", "null", "{", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", QByteArray(4096, '\xff'),
        encodeArchiveCard(sampleEntry("VXR-1", utc(2026, 1, 1))).chopped(3),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(decodeArchiveCard(bytes).has_value()) << bytes.toHex().left(40).toStdString();
}

TEST(ArchiveCard, SafeIdsNameOneFolderInsideTheArchive)
{
    // Only the exact names "." and ".." lead to another folder, so "..hidden" is allowed. A slash
    // is refused wherever it stands. The explicit length 4 keeps the NUL in the last id; without
    // it the text would end at "..".
    const struct Case {
        QString id;
        bool safe;
    } cases[] = {
        {"VXR-20260305-AB2C", true}, {"..hidden", true}, {"a b", true},
        {"", false}, {".", false}, {"..", false}, {"../Vexo Rodad", false}, {"a/b", false},
        {"/etc", false}, {QString::fromUtf16(u"..\0x", 4), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSafeArchiveID(c.id), c.safe) << c.id.toStdString();
}

} // namespace
