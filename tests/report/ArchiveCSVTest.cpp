/*
 * Exports archive entries as a semicolon-separated list and checks the exact bytes: byte order
 * mark, quoting, CRLF line ends, local dates and the guard against formulas. Some tests call
 * archiveCSV directly for the text; others go through exportCSV, which asks the scripted save
 * panel for a target and reports failures in lastError. An answer must therefore be queued before
 * exportCSV is called.
 */
#include "ArchiveTestSupport.h"

#include "platform/Dialogs.h"
#include "report/archive/ArchiveCSV.h"
#include "report/archive/ReportArchive.h"
#include "support/TempTree.h"

#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace rodad;
using archivetest::contents;
using archivetest::ForeignLocaleInZone;
using archivetest::kRomeLikeZone;
using archivetest::utc;

namespace {

// Puts a semicolon, a comma and double quotes inside fields, the characters that could be taken
// for separators or for the end of a field.
ArchiveEntry quotedSemicolonEntry()
{
    ArchiveEntry entry = archivetest::sampleEntry(QStringLiteral("VXR-20260303-K7P2"), utc(2026, 3, 3, 8, 5));
    entry.model = QStringLiteral("MacBook Pro; 14 pollici");
    entry.chip = QStringLiteral("Apple M2 Pro");
    entry.memory = QStringLiteral("16 GB");
    entry.storage = QStringLiteral("512,11 GB");
    entry.reference = QStringLiteral("Permuta \"ufficio\"");
    return entry;
}

// Covers a line break inside a field, an empty operator, no failed tests and zero counts, where a
// column must still be written.
ArchiveEntry lineBreakEntry()
{
    ArchiveEntry entry = archivetest::sampleEntry(QStringLiteral("VXR-20260304-Q9Z1"), utc(2026, 3, 4, 17, 30),
                                                  QStringLiteral("C02YY2"));
    entry.model = QStringLiteral("iMac (24 pollici, 2021)");
    entry.chip = QStringLiteral("Apple M1");
    entry.storage = QStringLiteral("\u2014");
    entry.macOS = QStringLiteral("macOS 13.6 (22G120)");
    entry.grade = QStringLiteral("A");
    entry.gradeTitle = QStringLiteral("Grado A · Ottime condizioni");
    entry.battery = QStringLiteral("Assente");
    entry.failedTests = {};
    entry.pendingTests = 0;
    entry.pendingChecks = 0;
    entry.reference = QStringLiteral("Riga uno\nriga due");
    entry.operatorName = QString();
    return entry;
}

class ArchiveCSV : public ::testing::Test {
protected:
    // Gives each test its own script, so answers and requests do not carry over from the one
    // before.
    void SetUp() override { Dialogs::setShared(m_dialogs); }

    std::shared_ptr<ScriptedDialogs> m_dialogs = std::make_shared<ScriptedDialogs>();
    TempTree m_tree;
    ReportArchive m_archive{m_tree.path(QStringLiteral("Archivio"))};
};

TEST_F(ArchiveCSV, TwoEntriesAreWrittenByteForByteAsTheHandWrittenList)
{
    // Has to stay in scope during the export, because dates are written in local time: 08:05 UTC
    // must come out as 09:05.
    const ForeignLocaleInZone zone(kRomeLikeZone);
    const QString target = m_tree.path(QStringLiteral("registro.csv"));
    m_dialogs->saveAnswers.push_back(target);

    m_archive.exportCSV({quotedSemicolonEntry(), lineBreakEntry()});

    ASSERT_EQ(m_dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(m_dialogs->saveRequests.front().proposedName, QStringLiteral("Registro verifiche Vexo Rodad.csv"));
    EXPECT_FALSE(m_archive.lastError().has_value());
    const QByteArray written = contents(target);
    // The fixture settles every byte. The checks after it single out the mark, the final line end
    // and the local time, so a failure says which of them went wrong.
    EXPECT_EQ(written, fixture(QStringLiteral("archive_window/registro-due-voci.csv")));
    EXPECT_TRUE(written.startsWith(QByteArray("\xEF\xBB\xBF")));
    EXPECT_TRUE(written.endsWith(QByteArray("\r\n")));
    // The first data line starts with the local time, not UTC's 08:05.
    EXPECT_TRUE(written.contains(QByteArray("\r\n\"03/03/2026 09:05\";")));
}

TEST_F(ArchiveCSV, NoEntriesGiveTheMarkAndTheHeaderLine)
{
    const QByteArray text = archiveCSV({});
    EXPECT_TRUE(text.startsWith(QByteArray("\xEF\xBB\xBF\"Data\";\"Numero report\";")));
    EXPECT_TRUE(text.endsWith(QByteArray("\"Riferimento\";\"Operatore\"\r\n")));
    // A single line end means that the header is all there is, without an empty line after it.
    EXPECT_EQ(text.count("\r\n"), 1);
}

TEST_F(ArchiveCSV, AFieldThatASpreadsheetWouldRunGetsALeadingApostrophe)
{
    // `field` is the complete field as written, with its outer quotes and with inner quotes
    // doubled.
    struct Case {
        QString reference;
        QByteArray field;
    };
    // The apostrophe goes inside the quotes, before the first character kept, and the blanks that
    // led to the sign stay: " =1" becomes "' =1". Removal of control characters comes before the
    // decision, so a NUL followed by "=1" is guarded as "=1". QStringLiteral takes its length at
    // compile time, which is how the NUL gets into the input at all.
    const Case cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://x\")"), "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {QStringLiteral("+39 02 1234"), "\"'+39 02 1234\""},
        {QStringLiteral("-2+3"), "\"'-2+3\""},
        {QStringLiteral("@SUM(A1)"), "\"'@SUM(A1)\""},
        {QStringLiteral("\t=1"), "\"'\t=1\""},
        {QStringLiteral("\r=1"), "\"'\r=1\""},
        // Blanks and line breaks before the sign hide nothing.
        {QStringLiteral(" =1"), "\"' =1\""},
        {QStringLiteral("\u00A0+1"), "\"'\u00A0+1\""},
        {QStringLiteral("\n-1"), "\"'\n-1\""},
        {QStringLiteral(" \r\n @A1"), "\"' \r\n @A1\""},
        {QStringLiteral("\u200B=1"), "\"'\u200B=1\""},
        // Fullwidth signs run as formulas too.
        {QStringLiteral("\uFF1DSUM(A1)"), "\"'\uFF1DSUM(A1)\""},
        {QStringLiteral("  \uFF0B1"), "\"'  \uFF0B1\""},
        // So do the other compatibility forms: small signs, the small commercial at.
        {QStringLiteral("\uFE66SUM(A1)"), "\"'\uFE66SUM(A1)\""},
        {QStringLiteral("\uFE62 1"), "\"'\uFE62 1\""},
        {QStringLiteral("\uFE63 1"), "\"'\uFE63 1\""},
        {QStringLiteral(" \uFE6BA1"), "\"' \uFE6BA1\""},
        {QStringLiteral("\uFF0D1"), "\"'\uFF0D1\""},
        // Signs that only look alike stay plain text; a letter from beyond the BMP too.
        {QStringLiteral("\u2260 1"), "\"\u2260 1\""},
        {QStringLiteral("\U0001D400bc"), "\"\U0001D400bc\""},
        // A sign after other text is plain text.
        {QStringLiteral("Permuta =2"), "\"Permuta =2\""},
        {QStringLiteral(" Permuta -2"), "\" Permuta -2\""},
        {QStringLiteral("   "), "\"   \""},
        // Control characters go, tab and line breaks stay; what is left decides the guard.
        {QStringLiteral("Per\u0000mu\u001Bta\u007F\u0085"), "\"Permuta\""},
        {QStringLiteral("\u0000=1"), "\"'=1\""},
        {QStringLiteral("a\tb\r\nc"), "\"a\tb\r\nc\""},
    };
    for (const Case& item : cases) {
        ArchiveEntry entry = quotedSemicolonEntry();
        entry.reference = item.reference;
        const QByteArray text = archiveCSV({entry});
        // The semicolon in front and the operator column behind pin both ends of the field, so a
        // missing or additional apostrophe cannot go unnoticed.
        EXPECT_TRUE(text.contains(";" + item.field + ";\"Giulia\"\r\n")) << item.reference.toStdString() << "\n"
                                                                          << text.toStdString();
    }
}

TEST_F(ArchiveCSV, AModelReportedAsAFormulaIsNeutralisedToo)
{
    ArchiveEntry entry = quotedSemicolonEntry();
    entry.model = QStringLiteral("=cmd|' /C calc'!A0");
    entry.serial = QStringLiteral("@serial");
    const QByteArray text = archiveCSV({entry});
    // Model and serial are neighbouring columns, so one search covers both. Apostrophes already
    // inside the value stay as they are; only double quotes are doubled.
    EXPECT_TRUE(text.contains(";\"'=cmd|' /C calc'!A0\";\"'@serial\";")) << text.toStdString();
}

TEST_F(ArchiveCSV, AnUnwritableFolderKeepsTheEarlierFileAndLeavesNoPartialFile)
{
    const QString folder = m_tree.folder(QStringLiteral("condivisa"));
    const QString target = m_tree.write(QStringLiteral("condivisa/registro.csv"), "elenco di ieri\r\n");
    // Locked only once the earlier file is inside, since the folder takes no new file afterwards.
    const archivetest::LockedFolder locked(folder);
    // Where the lock has no effect the export would succeed, and the checks below would say
    // nothing about failure.
    ASSERT_TRUE(locked.isLocked());
    m_dialogs->saveAnswers.push_back(target);

    m_archive.exportCSV({quotedSemicolonEntry()});

    ASSERT_TRUE(m_archive.lastError().has_value());
    EXPECT_TRUE(m_archive.lastError()->startsWith(QStringLiteral("Non è stato possibile salvare il file: ")));
    // Longer than the fixed opening means that a cause follows it.
    EXPECT_GT(m_archive.lastError()->size(), QStringLiteral("Non è stato possibile salvare il file: ").size());
    EXPECT_EQ(contents(target), QByteArray("elenco di ieri\r\n"));
    // Hidden files are listed too, because a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("registro.csv")});
}

TEST_F(ArchiveCSV, AWriteReplacesTheEarlierFileWholeAndACancelledPanelWritesNothing)
{
    const QString target = m_tree.write(QStringLiteral("registro.csv"), "elenco di ieri\r\n");
    // An empty answer stands for a cancelled panel. That is no error, so lastError must stay
    // unset.
    m_dialogs->saveAnswers.push_back(std::nullopt);
    m_archive.exportCSV({quotedSemicolonEntry()});
    EXPECT_EQ(contents(target), QByteArray("elenco di ieri\r\n"));
    EXPECT_FALSE(m_archive.lastError().has_value());

    m_dialogs->saveAnswers.push_back(target);
    m_archive.exportCSV({quotedSemicolonEntry()});
    // Equality with the full text shows that nothing of the earlier file remains, neither before
    // nor after the new content.
    EXPECT_EQ(contents(target), archiveCSV({quotedSemicolonEntry()}));
    // Lists files only, so the archive's own folder in the same tree would not count.
    EXPECT_EQ(QDir(m_tree.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("registro.csv")});
    EXPECT_FALSE(m_archive.lastError().has_value());
}

} // namespace
