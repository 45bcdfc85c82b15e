/*
 * Exercises the rule that ties a report's id to the name of its folder, and what the archive
 * leaves on disk when an operation fails. Each test drives a ReportArchive over a temporary
 * folder, waits with settled for the load to finish, then compares the listed ids with the files
 * really there. Some tests also change the folder directly, behind the archive's back, to create
 * states that the archive's own calls would not produce.
 */
#include "ArchiveTestSupport.h"

#include "report/archive/ReportArchive.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace rodad;
using archivetest::contents;
using archivetest::sampleEntry;
using archivetest::utc;

namespace {

class ArchiveFolderNames : public ::testing::Test {
protected:
    QString archivePath() const { return tree.path("Archivio"); }
    QString reportFolder(const QString& id) const { return archivePath() + '/' + id; }
    QString pdf(const QByteArray& bytes) const { return tree.write("out/chosen.pdf", bytes); }
    // Hidden names are included so that a leftover temporary file shows up even if its name starts
    // with a dot.
    QStringList names(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QStringList ids(const ReportArchive& archive)
    {
        QStringList list;
        for (const ArchiveEntry& entry : archive.entries())
            list << entry.id;
        return list;
    }

    TempTree tree;
};

TEST_F(ArchiveFolderNames, AHandMadeCopyIsNotListedAndDeleteKeepsTheOriginal)
{
    ReportArchive archive(archivePath());
    ASSERT_TRUE(archivetest::settled(archive));
    const ArchiveEntry entry = sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5));
    archive.add(entry, pdf("original"));
    ASSERT_TRUE(archivetest::settled(archive));
    const QString copy = reportFolder(entry.id + " copia");
    tree.write("Archivio/VXR-20260305-AB2C copia/report.pdf", "copy");
    // The copied card still carries the original's id. If it were listed, deleting the copy's
    // entry would lead to the original's folder, since the folder is found from the id.
    tree.write("Archivio/VXR-20260305-AB2C copia/scheda.json", encodeArchiveCard(entry));

    archive.reload();
    ASSERT_TRUE(archivetest::settled(archive));
    EXPECT_EQ(ids(archive), QStringList{entry.id}) << "the copy is skipped like a broken card";

    archive.deleteEntry(archive.entries().front());
    ASSERT_TRUE(archivetest::settled(archive));
    EXPECT_FALSE(archive.lastError().has_value());
    EXPECT_FALSE(QFileInfo::exists(reportFolder(entry.id)));
    EXPECT_EQ(contents(copy + "/report.pdf"), "copy") << "only the folder the card was read from goes";
    EXPECT_TRUE(archive.entries().empty());
}

TEST_F(ArchiveFolderNames, IdsTheFileSystemCannotHoldAreRefused)
{
    ReportArchive archive(archivePath());
    ASSERT_TRUE(archivetest::settled(archive));
    // The prefix has 4 bytes and the filler 251, which makes 255, the longest name common file
    // systems accept.
    const QString longest = "VXR-" + QString(251, 'x');
    archive.add(sampleEntry(longest, utc(2026, 3, 1)), pdf("255 bytes"));
    ASSERT_TRUE(archivetest::settled(archive));
    EXPECT_FALSE(archive.lastError().has_value()) << archive.lastError().value_or("").toStdString();

    const QString loneHigh = "VXR-" + QString(QChar(0xD800));
    // A lone surrogate has no valid UTF-8 form. A conversion that puts a substitute in its place
    // would turn both of these ids into one folder name, and one report would overwrite the other.
    const QString loneOther = "VXR-" + QString(QChar(0xDBFF));
    // The limit counts bytes, not characters: 4 + 252 is 256, one too many, and 130 times U+00E8
    // is 260 bytes in UTF-8 although the string is only 130 characters long.
    const struct Case {
        const char* what;
        QString id;
    } cases[] = {
        {"256 bytes", "VXR-" + QString(252, 'x')},
        {"100,000 characters", QString(100000, 'x')},
        {"two bytes a character, 130 of them", QString(130, QChar(0x00E8))},
        {"a lone surrogate", loneHigh},
        {"another lone surrogate", loneOther},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the message found below can only come from this case's
        // add.
        archive.clearLastError();
        archive.add(sampleEntry(c.id, utc(2026, 3, 2)), pdf("refused"));
        // Read without waiting for settled: a refused add must have set its error by the time it
        // returns.
        ASSERT_TRUE(archive.lastError().has_value()) << c.what;
        EXPECT_TRUE(archive.lastError()->startsWith("Il PDF è stato creato, ma non è stato possibile salvarlo"));
    }
    EXPECT_EQ(names(archivePath()), QStringList{longest}) << "the lone surrogates share no folder";
    EXPECT_EQ(ids(archive), QStringList{longest});
}

TEST_F(ArchiveFolderNames, AFailedAddLeavesTheEarlierPairOrNothing)
{
    ReportArchive archive(archivePath());
    ASSERT_TRUE(archivetest::settled(archive));
    ArchiveEntry entry = sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5));
    entry.grade = "A";
    archive.add(entry, pdf("grade A"));
    ASSERT_TRUE(archivetest::settled(archive));
    const QByteArray earlierCard = contents(reportFolder(entry.id) + "/scheda.json");

    // The card cannot take its place (a folder holds it): the new PDF must not stay either.
    QDir().rename(reportFolder(entry.id) + "/scheda.json", tree.path("card.json"));
    // Writing a file below scheda.json makes that name a folder that is not empty, which a rename
    // cannot replace with a file. The add therefore fails at the card, after its PDF was readable.
    tree.write("Archivio/VXR-20260305-AB2C/scheda.json/keep", "x");
    entry.grade = "C";
    archive.add(entry, pdf("grade C"));
    ASSERT_TRUE(archivetest::settled(archive));
    ASSERT_TRUE(archive.lastError().has_value());
    EXPECT_EQ(contents(reportFolder(entry.id) + "/report.pdf"), "grade A");
    EXPECT_EQ(names(reportFolder(entry.id)), (QStringList{"report.pdf", "scheda.json"})) << "no temporary left";

    // A new report whose PDF cannot be read leaves no folder behind.
    archive.clearLastError();
    // This path was never written, so the copy has no source. The id is new, so any folder found
    // afterwards would have been made by the failed add.
    archive.add(sampleEntry("VXR-20260306-NEW1", utc(2026, 3, 6)), tree.path("out/missing.pdf"));
    ASSERT_TRUE(archivetest::settled(archive));
    ASSERT_TRUE(archive.lastError().has_value());
    EXPECT_FALSE(QFileInfo::exists(reportFolder("VXR-20260306-NEW1")));

    // With the card back, a later add replaces both files together.
    QDir(reportFolder(entry.id) + "/scheda.json").removeRecursively();
    // The rename needs the name to be free, so the blocking folder is removed first.
    ASSERT_TRUE(QDir().rename(tree.path("card.json"), reportFolder(entry.id) + "/scheda.json"));
    EXPECT_EQ(contents(reportFolder(entry.id) + "/scheda.json"), earlierCard);
    archive.clearLastError();
    archive.add(entry, pdf("grade C"));
    ASSERT_TRUE(archivetest::settled(archive));
    EXPECT_FALSE(archive.lastError().has_value());
    EXPECT_EQ(contents(reportFolder(entry.id) + "/report.pdf"), "grade C");
    ASSERT_EQ(archive.entries().size(), 1u);
    EXPECT_EQ(archive.entries().front().grade, "C");
    EXPECT_EQ(names(reportFolder(entry.id)), (QStringList{"report.pdf", "scheda.json"}));
}

} // namespace
