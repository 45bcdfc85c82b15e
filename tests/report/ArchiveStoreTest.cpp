/*
 * Covers the archive store end to end: loading cards from disk, adding, deleting, copying out and
 * querying reports. Construction, a successful add and a delete start a load that finishes in the
 * event loop, so tests call settled before they read entries; failures are reported at once
 * through lastError, which stays set until cleared. Tests prepare states by writing cards into the
 * folder themselves, and a scripted dialog stands in for the save panel, recording each request
 * and handing out queued answers. Loading is checked for strictness, size limits, order and the
 * thread it publishes on.
 */
#include "ArchiveTestSupport.h"

#include "platform/Dialogs.h"
#include "report/archive/ReportArchive.h"
#include "support/TempTree.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace rodad;
using archivetest::contents;
using archivetest::LockedFolder;
using archivetest::sampleEntry;
using archivetest::settled;
using archivetest::utc;

namespace {

class ArchiveStore : public ::testing::Test {
protected:
    // A new script for each test keeps requests and queued answers from leaking into the next one.
    // With no answer queued, a save panel counts as cancelled.
    void SetUp() override
    {
        dialogs = std::make_shared<ScriptedDialogs>();
        Dialogs::setShared(dialogs);
    }

    // Only builds the path and creates nothing, so a test can start without an archive folder.
    QString archivePath() const { return tree.path("data/Vexo Rodad/Archivio"); }
    QString reportFolder(const QString& id) const { return archivePath() + '/' + id; }
    // With the default name, each call overwrites the same source file, so a second add hands the
    // archive a known path with new bytes.
    QString writePdf(const QByteArray& bytes, const QString& name = "out/chosen.pdf") const
    {
        return tree.write(name, bytes);
    }
    // Bypasses the store. The folder name is given apart from the card, so a test can place a card
    // in a folder that does not match its id.
    void writeCard(const QString& folder, const QByteArray& card) const
    {
        tree.write("data/Vexo Rodad/Archivio/" + folder + "/scheda.json", card);
    }
    // Lists hidden names too, so that temporary files starting with a dot cannot go unnoticed.
    QStringList folderNames(const QString& path) const
    {
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    TempTree tree;
    std::shared_ptr<ScriptedDialogs> dialogs;
};

// Keeps the order of the entries, so comparing the result checks the sorting as well as the
// content.
QStringList ids(const std::vector<ArchiveEntry>& entries)
{
    QStringList list;
    for (const ArchiveEntry& entry : entries)
        list << entry.id;
    return list;
}

TEST_F(ArchiveStore, AMissingFolderGivesNoEntriesAndNoError)
{
    ReportArchive archive(archivePath());
    ASSERT_TRUE(settled(archive));
    EXPECT_TRUE(archive.entries().empty());
    EXPECT_FALSE(archive.lastError().has_value());
    EXPECT_FALSE(QFileInfo::exists(archivePath())) << "loading creates nothing";
}

TEST_F(ArchiveStore, DefaultFolderLiesInTheFirstGenericDataFolder)
{
    // The user's data folder, not the shared ones listed after it nor one named after the
    // organisation.
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    // Both variables are process-wide and are put back at the end, as later tests run in the same
    // process.
    const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", tree.path("home-data").toUtf8());
    qputenv("XDG_DATA_DIRS", (tree.path("shared-a") + ':' + tree.path("shared-b")).toUtf8());
    const QString expected = tree.path("home-data") + QStringLiteral("/Vexo Rodad/Archivio");
    EXPECT_EQ(ReportArchive::defaultArchiveFolder(), expected);

    // The store of the process reads that folder, loaded on first use.
    const ArchiveEntry entry = sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5));
    {
        // The writer is destroyed without waiting for its load, so the PDF and the card must be on
        // disk by the end of this block for the shared store to find them.
        ReportArchive writer(expected);
        writer.add(entry, writePdf("%PDF-1.4 first"));
    }
    // Called while the variables still point into the temporary tree, because the folder is
    // expected to be resolved under them.
    ReportArchive& shared = ReportArchive::shared();
    ASSERT_TRUE(settled(shared));
    EXPECT_EQ(shared.archiveFolder(), expected);
    EXPECT_EQ(ids(shared.entries()), QStringList{"VXR-20260305-AB2C"});
    qputenv("XDG_DATA_HOME", savedHome);
    qputenv("XDG_DATA_DIRS", savedDirs);
}

TEST_F(ArchiveStore, FirstAddCreatesTheFoldersPdfAndCard)
{
    ReportArchive archive(archivePath());
    ASSERT_TRUE(settled(archive));
    // Attached after the first load has settled, so the single signal counted below belongs to the
    // add.
    QSignalSpy entriesChanged(&archive, &ReportArchive::entriesChanged);
    const ArchiveEntry entry = sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5));
    archive.add(entry, writePdf("%PDF-1.4 first"));
    ASSERT_TRUE(settled(archive));

    EXPECT_FALSE(archive.lastError().has_value()) << archive.lastError().value_or("").toStdString();
    EXPECT_EQ(contents(reportFolder(entry.id) + "/report.pdf"), "%PDF-1.4 first");
    EXPECT_EQ(contents(reportFolder(entry.id) + "/scheda.json"), encodeArchiveCard(entry));
    ASSERT_EQ(archive.entries().size(), 1u);
    EXPECT_EQ(archive.entries().front(), entry);
    EXPECT_EQ(entriesChanged.count(), 1);
    EXPECT_EQ(archive.pdfURL(entry).toLocalFile(), reportFolder(entry.id) + "/report.pdf");
    // The folder's URL ends in a slash, unlike reportFolder.
    EXPECT_EQ(archive.folderURL(entry.id).toLocalFile(), reportFolder(entry.id) + "/");
}

TEST_F(ArchiveStore, SecondExportOfOneNumberLeavesOneFolderCardAndEntry)
{
    ReportArchive archive(archivePath());
    ArchiveEntry entry = sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5));
    // Neither add waits for the load that the constructor started. Whatever order the loads finish
    // in, the list must end with the second card.
    archive.add(entry, writePdf("first"));
    entry.grade = "A";
    entry.gradeTitle = "Grado A · Ottime condizioni";
    archive.add(entry, writePdf("second"));
    ASSERT_TRUE(settled(archive));

    EXPECT_FALSE(archive.lastError().has_value());
    EXPECT_EQ(folderNames(archivePath()), QStringList{"VXR-20260305-AB2C"});
    EXPECT_EQ(folderNames(reportFolder(entry.id)), (QStringList{"report.pdf", "scheda.json"}))
        << "no temporary file is left behind";
    EXPECT_EQ(contents(reportFolder(entry.id) + "/report.pdf"), "second");
    ASSERT_EQ(archive.entries().size(), 1u);
    EXPECT_EQ(archive.entries().front().grade, "A");
}

TEST_F(ArchiveStore, FailedCopyKeepsTheEarlierPdfAndDoesNotReload)
{
    ReportArchive archive(archivePath());
    const ArchiveEntry entry = sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5));
    archive.add(entry, writePdf("earlier"));
    ASSERT_TRUE(settled(archive));
    // Written without the store's knowledge as a probe: if a failed add reloaded, this newer entry
    // would appear in the list.
    writeCard("VXR-20260306-ZZZZ", encodeArchiveCard(sampleEntry("VXR-20260306-ZZZZ", utc(2026, 3, 6))));

    // A folder opens but cannot be read as a file: the copy fails halfway.
    const struct Case {
        const char* what;
        QString source;
    } cases[] = {{"missing source", tree.path("out/none.pdf")}, {"unreadable source", tree.folder("out/a-folder")}};
    for (const Case& c : cases) {
        archive.clearLastError();
        archive.add(entry, c.source);
        // Checked right after the call, with no event loop in between: the copy fails inside add
        // itself.
        EXPECT_FALSE(archive.isLoading()) << "no reload after a failure";
        ASSERT_TRUE(archive.lastError().has_value()) << c.what;
        EXPECT_TRUE(archive.lastError()->startsWith(
            "Il PDF è stato creato, ma non è stato possibile salvarlo nell'archivio: "))
            << archive.lastError()->toStdString();
        // The fixed part of the message is 72 characters long, so more than 75 means that at least
        // four characters of explanation follow it.
        EXPECT_GT(archive.lastError()->size(), 75) << "the system's description follows";
        EXPECT_EQ(contents(reportFolder(entry.id) + "/report.pdf"), "earlier") << c.what;
        EXPECT_EQ(folderNames(reportFolder(entry.id)), (QStringList{"report.pdf", "scheda.json"})) << c.what;
        EXPECT_EQ(ids(archive.entries()), QStringList{entry.id}) << "no reload after a failure";
    }
}

TEST_F(ArchiveStore, AddIntoAnArchiveFolderThatIsAFileFails)
{
    // A plain file takes the place of the archive folder, so no report folder can be created below
    // it. The file must come through unchanged.
    tree.write("data/Vexo Rodad/Archivio", "not a folder");
    ReportArchive archive(archivePath());
    QSignalSpy errorChanged(&archive, &ReportArchive::lastErrorChanged);
    archive.add(sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5)), writePdf("pdf"));
    ASSERT_TRUE(archive.lastError().has_value());
    EXPECT_TRUE(archive.lastError()->startsWith("Il PDF è stato creato"));
    EXPECT_EQ(errorChanged.count(), 1);
    EXPECT_EQ(contents(archivePath()), "not a folder");
}

TEST_F(ArchiveStore, ReloadSkipsBrokenCardsAndCardsInAFolderOfAnotherName)
{
    const ArchiveEntry good = sampleEntry("VXR-20260301-GOOD", utc(2026, 3, 1));
    writeCard(good.id, encodeArchiveCard(good));
    // Found in a folder of another name: its id would lead to a folder it is not in.
    const ArchiveEntry moved = sampleEntry("VXR-20260302-MOVE", utc(2026, 3, 2));
    writeCard("renamed by hand", encodeArchiveCard(moved));

    // A complete card serves as the base, and each variant below changes one key of it.
    QJsonObject card = QJsonDocument::fromJson(encodeArchiveCard(sampleEntry("X", utc(2026, 1, 1)))).object();
    QJsonObject missingKey = card;
    missingKey.remove("battery");
    QJsonObject numberAsText = card;
    numberAsText.insert("pendingTests", "2");
    QJsonObject badDate = card;
    badDate.insert("date", "5 marzo 2026");
    writeCard("missing-key", QJsonDocument(missingKey).toJson());
    writeCard("number-as-text", QJsonDocument(numberAsText).toJson());
    writeCard("bad-date", QJsonDocument(badDate).toJson());
    // Ids like these cannot serve as folder names of their own, so each card goes into a folder
    // named after the id's hash. Followed literally, they would lead to the archive itself, to its
    // parent or to a nested path.
    for (const QString& id : {QString("../escape"), QString(""), QString("."), QString(".."), QString("a/b")})
        writeCard("unsafe-" + QString::number(qHash(id)), encodeArchiveCard(sampleEntry(id, utc(2026, 1, 1))));
    tree.write("data/Vexo Rodad/Archivio/.DS_Store", "\0\0\0\1Bud1");
    tree.write("data/Vexo Rodad/Archivio/stray.pdf", "%PDF");
    tree.folder("data/Vexo Rodad/Archivio/empty folder");
    // The byte 0x9C cannot begin a character in UTF-8, so this is no JSON text at all.
    writeCard("junk", QByteArray(70000, '\x9c'));

    ReportArchive archive(archivePath());
    ASSERT_TRUE(settled(archive));
    EXPECT_EQ(ids(archive.entries()), QStringList{good.id});
    EXPECT_FALSE(archive.lastError().has_value());
    EXPECT_EQ(archive.pdfURL(archive.entries().front()).toLocalFile(), reportFolder(good.id) + "/report.pdf");
}

TEST_F(ArchiveStore, NothingInTheFolderLeadsOutsideIt)
{
    const QString outside = tree.folder("outside");
    const ArchiveEntry foreign = sampleEntry("VXR-20260101-OUTS", utc(2026, 1, 1));
    tree.write("outside/scheda.json", encodeArchiveCard(foreign));
    tree.write("outside/report.pdf", "private");
    tree.folder("data/Vexo Rodad/Archivio");
    // A report folder that is a link to a folder outside, and a card that is a link.
    ASSERT_TRUE(QFile::link(outside, reportFolder(foreign.id)));
    tree.folder("data/Vexo Rodad/Archivio/linked-card");
    ASSERT_TRUE(QFile::link(outside + "/scheda.json", reportFolder("linked-card") + "/scheda.json"));
    // A card too large to be ours, and a FIFO that would block a plain read.
    writeCard("huge", QByteArray(ReportArchive::kMaxCardBytes + 1, ' ') + encodeArchiveCard(foreign));
    tree.folder("data/Vexo Rodad/Archivio/fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(reportFolder("fifo") + "/scheda.json").constData(), 0600), 0);

    ReportArchive archive(archivePath());
    // Nothing ever writes to the FIFO, so the load finishes only if it does not wait there for
    // data.
    ASSERT_TRUE(settled(archive));
    EXPECT_TRUE(archive.entries().empty()) << ids(archive.entries()).join(", ").toStdString();

    // The entry is known by other means: copying refuses the link, deleting removes only the link.
    dialogs->saveAnswers.push_back(tree.path("out/copy.pdf"));
    archive.saveCopy(foreign);
    EXPECT_TRUE(archive.lastError().has_value());
    EXPECT_FALSE(QFileInfo::exists(tree.path("out/copy.pdf")));
    archive.deleteEntry(foreign);
    // isSymLink looks at the link itself, whereas exists would follow it to the folder outside,
    // which must still be there.
    EXPECT_FALSE(QFileInfo(reportFolder(foreign.id)).isSymLink());
    EXPECT_EQ(contents(outside + "/report.pdf"), "private");
    EXPECT_EQ(folderNames(outside), (QStringList{"report.pdf", "scheda.json"}));
}

TEST_F(ArchiveStore, CardsAreReadOffTheMainThreadAndPublishedOnIt)
{
    // 300 cards of 1 MiB each (sparse: no disk is spent), beside three real ones.
    for (int i = 0; i < 300; ++i) {
        const ArchiveEntry big = sampleEntry(QStringLiteral("VXR-20260101-B%1").arg(i, 3, 10, QLatin1Char('0')),
                                             utc(2026, 1, 1));
        writeCard(big.id, encodeArchiveCard(big));
        // Growing the file appends zero bytes after the JSON. These ids match their folders, yet
        // the cards are expected to be left out of the list.
        ASSERT_TRUE(QFile::resize(reportFolder(big.id) + "/scheda.json", 1024 * 1024));
    }
    QStringList real;
    for (int day = 1; day <= 3; ++day) {
        const ArchiveEntry entry = sampleEntry(QStringLiteral("VXR-2026030%1-REAL").arg(day), utc(2026, 3, day));
        writeCard(entry.id, encodeArchiveCard(entry));
        // Prepended because the store lists the newest first: day 3, then 2, then 1.
        real.prepend(entry.id);
    }

    ReportArchive archive(archivePath());
    // Nothing is read before the event loop turns again: the constructor only starts the load.
    EXPECT_TRUE(archive.isLoading());
    EXPECT_TRUE(archive.entries().empty());
    // Stays null if the signal never comes, so the comparison below fails in that case too.
    QThread* publishedOn = nullptr;
    // A direct connection runs the lambda in the thread that emits. The default would queue a
    // signal from a worker thread to the archive's own thread and so hide where it was emitted.
    QObject::connect(&archive, &ReportArchive::entriesChanged, &archive,
                     [&publishedOn] { publishedOn = QThread::currentThread(); }, Qt::DirectConnection);
    ASSERT_TRUE(settled(archive));
    EXPECT_EQ(publishedOn, QThread::currentThread());
    EXPECT_EQ(ids(archive.entries()), real);

    // A reload keeps the earlier list until the new one is complete.
    archive.reload();
    EXPECT_TRUE(archive.isLoading());
    // The page can go on showing these entries while the load runs; clearing them first would make
    // the list flicker to empty.
    EXPECT_EQ(ids(archive.entries()), real);
    ASSERT_TRUE(settled(archive));
    EXPECT_EQ(ids(archive.entries()), real);
}

TEST_F(ArchiveStore, APerCardCapAndATotalBudgetBoundWhatALoadReads)
{
    // A card padded to the cap is still ours; one byte more is not.
    const struct Case {
        const char* id;
        qint64 size;
        bool listed;
    } cases[] = {{"VXR-20260301-ATCA", ReportArchive::kMaxCardBytes, true},
                 {"VXR-20260302-OVER", ReportArchive::kMaxCardBytes + 1, false}};
    for (const Case& c : cases) {
        QByteArray card = encodeArchiveCard(sampleEntry(c.id, utc(2026, 3, 1)));
        // Trailing spaces are valid JSON whitespace, so the padding changes the size and nothing
        // else about the card.
        card.append(QByteArray(c.size - card.size(), ' '));
        writeCard(c.id, card);
    }
    // loadEntries is static and returns the finished list, so there is no store to settle here.
    EXPECT_EQ(ids(ReportArchive::loadEntries(archivePath())), QStringList{"VXR-20260301-ATCA"});

    // Ten more cards of one size: a budget of three and a half cards lists three of them.
    QDir(archivePath()).removeRecursively();
    qint64 cardSize = 0;
    for (int i = 0; i < 10; ++i) {
        const ArchiveEntry entry = sampleEntry(QStringLiteral("VXR-20260310-C%1").arg(i, 3, 10, QLatin1Char('0')),
                                               utc(2026, 3, 10));
        const QByteArray card = encodeArchiveCard(entry);
        // The ids have equal length and the dates are the same, so the last size holds for all
        // ten.
        cardSize = card.size();
        writeCard(entry.id, card);
    }
    // With cards of 400 bytes the budget would be 1400: three cards take 1200, and a fourth would
    // need 1600. A card that does not fit whole is not listed.
    EXPECT_EQ(ReportArchive::loadEntries(archivePath(), cardSize * 7 / 2).size(), 3u);
    EXPECT_EQ(ReportArchive::loadEntries(archivePath()).size(), 10u);
}

TEST_F(ArchiveStore, TheSavePanelsAddTheirSuffixAndProposeASafeName)
{
    ReportArchive archive(archivePath());
    ASSERT_TRUE(settled(archive));
    const struct Case {
        QString serial;
        QString id;
        QString proposed;
    } cases[] = {
        {"C02XK1ABCDEF", "VXR-20260305-AB2C", "Vexo Rodad C02XK1ABCDEF VXR-20260305-AB2C.pdf"},
        {"SER/../../tmp/evil\tX", "VXR-20260305-AB2C", "Vexo Rodad SER-..-..-tmp-evil-X VXR-20260305-AB2C.pdf"},
        {"", "VXR-20260305-AB2C", "Vexo Rodad VXR-20260305-AB2C.pdf"},
        {"C02\u202E", "VXR-\n20260305", "Vexo Rodad C02- VXR--20260305.pdf"},
    };
    // No answer is queued, so every panel is cancelled and only the recorded request matters.
    // Slashes, the tab, the line break and U+202E, which reverses the display of the text after
    // it, each become one hyphen; dots stay. An empty serial takes its separating space with it.
    for (const Case& c : cases) {
        // Emptied for each case, so that the first request is the one just made.
        dialogs->saveRequests.clear();
        archive.saveCopy(sampleEntry(c.id, utc(2026, 3, 5), c.serial));
        ASSERT_EQ(dialogs->saveRequests.size(), 1u);
        EXPECT_EQ(dialogs->saveRequests[0].proposedName, c.proposed) << c.serial.toStdString();
        EXPECT_EQ(dialogs->saveRequests[0].defaultSuffix, "pdf");
    }

    dialogs->saveRequests.clear();
    archive.exportCSV({sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5))});
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].proposedName, "Registro verifiche Vexo Rodad.csv");
    EXPECT_EQ(dialogs->saveRequests[0].defaultSuffix, "csv");
    // A cancelled export is no error, just like the cancelled copies above.
    EXPECT_FALSE(archive.lastError().has_value());
}

TEST_F(ArchiveStore, EqualDatesKeepTheListingOrder)
{
    // The three entries of one date are spread around a newer one, so sorting has to move entries
    // past each other while keeping these three in sequence.
    std::vector<ArchiveEntry> entries = {
        sampleEntry("old", utc(2026, 1, 1)),    sampleEntry("same-1", utc(2026, 2, 1)),
        sampleEntry("new", utc(2026, 3, 1)),    sampleEntry("same-2", utc(2026, 2, 1)),
        sampleEntry("same-3", utc(2026, 2, 1)),
    };
    ReportArchive::sortNewestFirst(entries);
    EXPECT_EQ(ids(entries), (QStringList{"new", "same-1", "same-2", "same-3", "old"}));
}

// Cards are decoded in runs on several threads; the list is still the listing's order
// sorted by date, with broken and moved cards left out wherever they fall in a run.
TEST_F(ArchiveStore, AManyRunsLoadKeepsTheListingOrderAndStrictness)
{
    for (int i = 0; i < 700; ++i) {
        const QString id = QStringLiteral("VXR-20260301-%1").arg(i, 4, 10, QLatin1Char('0'));
        // Few dates, so that most entries tie and only the listing order places them.
        const ArchiveEntry entry = sampleEntry(id, utc(2026, 3, 1 + i % 3));
        // A card cut to 40 bytes is no longer complete JSON. The remainders 5 and 7 of the two
        // different divisors scatter the bad cards, so they fall at varying places within the
        // runs.
        if (i % 97 == 5)
            writeCard(id, encodeArchiveCard(entry).left(40));
        else if (i % 101 == 7)
            writeCard(id + "-moved", encodeArchiveCard(entry));
        else
            writeCard(id, encodeArchiveCard(entry));
    }
    // The same cards decoded one by one in the listing's order, within a budget.
    const auto oneByOne = [this](qint64 budget) {
        std::vector<ArchiveEntry> entries;
        ArchiveFolder(archivePath()).readEachItem("scheda.json", ReportArchive::kMaxCardBytes, budget,
                                                  [&](const char* item, QByteArrayView bytes) {
                                                      std::optional<ArchiveEntry> entry = decodeArchiveCard(bytes);
                                                      // Applies the same strictness as the store: the card
                                                      // must decode, and its id must equal the folder name
                                                      // it was found under.
                                                      if (entry && entry->id == QString::fromUtf8(item))
                                                          entries.push_back(*entry);
                                                  });
        ReportArchive::sortNewestFirst(entries);
        return entries;
    };
    const std::vector<ArchiveEntry> expected = oneByOne(ReportArchive::kMaxArchiveBytes);
    // Broken cards are i = 5, 102 and so on up to 684, which is 8; moved ones are 7, 108 up to
    // 613, which is 7. No index is in both groups, so 685 remain.
    ASSERT_EQ(expected.size(), 700u - 8u - 7u);
    EXPECT_EQ(ids(ReportArchive::loadEntries(archivePath())), ids(expected));

    // A budget that ends inside the third run keeps the cards listed first, as one pass does.
    const qint64 budget = encodeArchiveCard(expected.front()).size() * 600;
    const std::vector<ArchiveEntry> withinBudget = oneByOne(budget);
    // Makes sure the budget really cuts the list; otherwise the comparison below would only repeat
    // the one above.
    ASSERT_LT(withinBudget.size(), expected.size());
    EXPECT_EQ(ids(ReportArchive::loadEntries(archivePath(), budget)), ids(withinBudget));

    ReportArchive archive(archivePath());
    ASSERT_TRUE(settled(archive));
    EXPECT_EQ(ids(archive.entries()), ids(expected));
}

TEST_F(ArchiveStore, DeleteRemovesTheReportsFolder)
{
    ReportArchive archive(archivePath());
    const ArchiveEntry first = sampleEntry("VXR-20260301-AAAA", utc(2026, 3, 1));
    const ArchiveEntry second = sampleEntry("VXR-20260302-BBBB", utc(2026, 3, 2));
    archive.add(first, writePdf("1"));
    archive.add(second, writePdf("2"));
    // A file the archive never wrote, one level deeper: the delete has to remove the whole tree,
    // not just the PDF and the card.
    tree.write("data/Vexo Rodad/Archivio/VXR-20260301-AAAA/nested/extra.txt", "x");

    archive.deleteEntry(first);
    ASSERT_TRUE(settled(archive));
    EXPECT_FALSE(archive.lastError().has_value()) << archive.lastError().value_or("").toStdString();
    EXPECT_FALSE(QFileInfo::exists(reportFolder(first.id)));
    EXPECT_EQ(ids(archive.entries()), QStringList{second.id});
}

TEST_F(ArchiveStore, FailedDeleteSetsItsMessageAndStillReloads)
{
    ReportArchive archive(archivePath());
    const ArchiveEntry entry = sampleEntry("VXR-20260301-AAAA", utc(2026, 3, 1));
    archive.add(entry, writePdf("1"));
    // Written behind the store's back: seen only because delete reloads.
    const ArchiveEntry other = sampleEntry("VXR-20260302-BBBB", utc(2026, 3, 2));
    writeCard(other.id, encodeArchiveCard(other));

    {
        // The lock lasts for the delete alone and ends with the block, before the reload is
        // awaited.
        LockedFolder locked(reportFolder(entry.id));
        // Without a working lock the delete would succeed and the expectations below would mean
        // nothing, so the test stops here.
        ASSERT_TRUE(locked.isLocked());
        archive.deleteEntry(entry);
    }
    ASSERT_TRUE(settled(archive));
    ASSERT_TRUE(archive.lastError().has_value());
    EXPECT_TRUE(archive.lastError()->startsWith("Non è stato possibile eliminare il report: "));
    // The fixed part has 43 characters, so more than 45 means that at least three characters of a
    // reason follow.
    EXPECT_GT(archive.lastError()->size(), 45);
    // The other card shows that a reload took place, and it comes first because it is a day newer.
    // The report that could not be deleted is still listed.
    EXPECT_EQ(ids(archive.entries()), (QStringList{other.id, entry.id}));

    // A folder that is already gone is an error too.
    archive.clearLastError();
    archive.deleteEntry(sampleEntry("VXR-20260303-GONE", utc(2026, 3, 3)));
    EXPECT_EQ(archive.lastError(), "Non è stato possibile eliminare il report: Il file o la cartella non esiste più.");
}

TEST_F(ArchiveStore, SaveCopyAsksWithTheProposedNameAndReplacesTheChosenFile)
{
    ReportArchive archive(archivePath());
    const ArchiveEntry entry = sampleEntry("VXR-20260305-AB2C", utc(2026, 3, 5));
    archive.add(entry, writePdf("archived pdf"));
    // The target already exists: having chosen it in the panel, the operator expects it to be
    // replaced.
    const QString target = tree.write("desk/copy.pdf", "older file of the operator");

    dialogs->saveAnswers.push_back(target);
    archive.saveCopy(entry);
    EXPECT_FALSE(archive.lastError().has_value()) << archive.lastError().value_or("").toStdString();
    EXPECT_EQ(contents(target), "archived pdf");
    // Only the copy may lie beside the operator's files, with no temporary file next to it.
    EXPECT_EQ(folderNames(tree.path("desk")), QStringList{"copy.pdf"});
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    EXPECT_EQ(dialogs->saveRequests[0].proposedName, "Vexo Rodad C02XK1ABCDEF VXR-20260305-AB2C.pdf");
    EXPECT_EQ(dialogs->saveRequests[0].nameFilters, QStringList{"PDF (*.pdf)"});
    EXPECT_TRUE(dialogs->saveRequests[0].message.isEmpty());

    // Cancelled: nothing happens.
    archive.saveCopy(entry);
    EXPECT_EQ(dialogs->saveRequests.size(), 2u);
    EXPECT_FALSE(archive.lastError().has_value());
}

TEST_F(ArchiveStore, SaveCopyOfACardWithoutPdfLeavesTheTargetUntouched)
{
    const ArchiveEntry entry = sampleEntry("VXR-20260305-NOPD", utc(2026, 3, 5));
    writeCard(entry.id, encodeArchiveCard(entry));
    ReportArchive archive(archivePath());
    ASSERT_TRUE(settled(archive));
    // An entry depends on its card alone, so a missing PDF comes to light only when it is needed.
    ASSERT_EQ(ids(archive.entries()), QStringList{entry.id}) << "listed without its PDF";
    const QString target = tree.write("desk/keep.pdf", "operator's own file");

    dialogs->saveAnswers.push_back(target);
    archive.saveCopy(archive.entries().front());
    EXPECT_EQ(archive.lastError(), "Non è stato possibile salvare la copia: Il file o la cartella non esiste più.");
    // The missing source has to be noticed before the target is replaced, or the operator would
    // lose a file and get nothing in return.
    EXPECT_EQ(contents(target), "operator's own file");
    EXPECT_EQ(folderNames(tree.path("desk")), QStringList{"keep.pdf"});
}

TEST_F(ArchiveStore, HistoryListsTheOtherReportsOfTheSameMacNewestFirst)
{
    const QString dash = QStringLiteral("\u2014");
    const ArchiveEntry entries[] = {
        sampleEntry("VXR-1", utc(2026, 1, 1), "SERIAL1"), sampleEntry("VXR-2", utc(2026, 2, 1), "SERIAL1"),
        sampleEntry("VXR-3", utc(2026, 3, 1), "SERIAL1"), sampleEntry("VXR-4", utc(2026, 4, 1), "SERIAL2"),
        sampleEntry("VXR-5", utc(2026, 5, 1), dash),       sampleEntry("VXR-6", utc(2026, 6, 1), dash),
    };
    for (const ArchiveEntry& entry : entries)
        writeCard(entry.id, encodeArchiveCard(entry));
    ReportArchive archive(archivePath());
    ASSERT_TRUE(settled(archive));

    // VXR-9 does not exist, so it excludes nothing, while VXR-3 drops out of its own history.
    // SERIAL2 has only the excluded report, and serial1 shows that case matters. The dash matches
    // nothing although two cards carry it: Macs whose serial was not read are not the same Mac.
    const struct Case {
        QString serial;
        QString excluding;
        QStringList expected;
    } cases[] = {
        {"SERIAL1", "VXR-9", {"VXR-3", "VXR-2", "VXR-1"}},
        {"SERIAL1", "VXR-3", {"VXR-2", "VXR-1"}},
        {"SERIAL2", "VXR-4", {}},
        {"serial1", "VXR-9", {}},
        {dash, "VXR-9", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(archive.history(c.serial, c.excluding)), c.expected) << c.serial.toStdString();
}

} // namespace
