/*
 * Checks that a failed write reaches the user as an Italian sentence naming its cause and, where a
 * disk is full, that no half-written file stays behind. The first test maps error numbers to
 * sentences; the others make real writes fail, on a full or read-only tmpfs, in a locked folder or
 * with an overlong name, and read the message from the archive, the logo error or the model. A
 * test that mounts has to check the mount before the write under test. Without the right to mount,
 * its body runs in a child process and the parent takes over the result.
 */
#include "ArchiveTestSupport.h"
#include "ReportTestSupport.h"

#include "engine/ModelFakes.h"

#include "platform/Dialogs.h"
#include "platform/FileErrorText.h"
#include "report/ReportExport.h"
#include "report/ShopProfile.h"
#include "report/archive/ReportArchive.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

using namespace rodad;
using archivetest::contents;
using archivetest::sampleEntry;
using archivetest::utc;

namespace {

const QString kDiskFull = QStringLiteral("Il disco è pieno.");

// A small file system of its own (tmpfs), mounted on a folder for the test's lifetime:
// filled to the last byte, or mounted read-only.
class SmallFileSystem {
public:
    // A failed mount does not throw: it is kept as an errno, so isMounted() has to be checked
    // before the folder is used, or the test would write to the ordinary disk underneath.
    SmallFileSystem(const QString& folder, const char* options) : m_folder(QFile::encodeName(folder))
    {
        // strstr gives the first match, so comparing it with options asks whether they begin with
        // "ro": "ro" sets MS_RDONLY, while "rw" has no match and gives 0.
        const unsigned long flags = std::strstr(options, "ro") == options ? MS_RDONLY : 0;
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", flags, "size=64k") != 0)
            m_error = errno;
    }
    ~SmallFileSystem()
    {
        // Only a mount that succeeded is undone. MNT_DETACH takes it out of the tree at once even
        // if a file on it is still open. Locals of a test go before its fixture, so this runs
        // before the TempTree is destroyed.
        if (m_error == 0)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_error == 0; }
    int error() const { return m_error; }

    // Writes until the file system refuses another byte.
    bool fill() const
    {
        QFile filler(QFile::decodeName(m_folder) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'x');
        // flush() hands each block to the file system at once; left in QFile's buffer, the refusal
        // would show only later. With size=64k at most 16 blocks of 4096 bytes fit, so the loop
        // ends soon.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // True only if an error stopped the loop. The filler file stays in place, which is why the
        // folder listings further down expect it as the one entry.
        return filler.error() != QFileDevice::NoError;
    }

private:
    QByteArray m_folder;
    int m_error = 0;
};

class FileErrorReasons : public ::testing::Test {
protected:
    void SetUp() override { Dialogs::setShared(dialogs); }

    // Shared with Dialogs, so answers pushed after SetUp() still reach it. Each test has a new
    // fixture, so no queued answer carries over to the next.
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    TempTree tree;
};

// Mounting needs the right to; without it (not root) the test runs again in a user and
// mount namespace of its own, where it has that right over its own mounts.
::testing::AssertionResult passesInOwnNamespace()
{
    // The variable is set for the child started below, so a mount refused there too ends in a
    // failure and not in an endless chain of children.
    if (qEnvironmentVariableIsSet("RODAD_TEST_OWN_NAMESPACE"))
        return ::testing::AssertionFailure() << "no right to mount, even in a namespace of its own";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RODAD_TEST_OWN_NAMESPACE"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // unshare maps the user to root in new user and mount namespaces, then starts this same test
    // binary. The filter, for example FileErrorReasons.ALogoOnAFullDiskSaysTheDiskIsFull, keeps
    // the child to the current test.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                            QString::fromUtf8(test->name()))});
    // False both when unshare cannot be started and when five minutes pass without an end.
    if (!child.waitForFinished(300'000))
        return ::testing::AssertionFailure() << "unshare: " << child.errorString().toStdString();
    // An exit code means nothing after a crash, so the exit status is asked first; failed gtest
    // assertions give a non-zero code.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return ::testing::AssertionFailure() << "the run in a namespace of its own failed";
    return ::testing::AssertionSuccess();
}

// A macro, because its return and FAIL() have to leave the test body itself. EPERM alone leads to
// the second run; another mount error fails the test at once. Lines above its use run in both
// processes, lines below it only where the mount succeeded.
#define REQUIRE_MOUNTED(fs)                                                                           \
    if (!(fs).isMounted()) {                                                                          \
        if ((fs).error() == EPERM) {                                                                  \
            EXPECT_TRUE(passesInOwnNamespace());                                                      \
            return;                                                                                   \
        }                                                                                             \
        FAIL() << "mount: " << std::strerror((fs).error());                                           \
    }

} // namespace

TEST(FileErrorReason, CommonCausesHaveTheirOwnItalianReason)
{
    const struct {
        int error;
        QString reason;
    } cases[] = {
        {ENOSPC, kDiskFull},
        {EDQUOT, kDiskFull},
        {EACCES, QStringLiteral("Non hai i permessi per scrivere o leggere in questa posizione.")},
        {EPERM, QStringLiteral("Non hai i permessi per scrivere o leggere in questa posizione.")},
        {EROFS, QStringLiteral("Il disco è di sola lettura.")},
        {EINVAL, QStringLiteral("Il nome del file non è valido.")},
        {ENAMETOOLONG, QStringLiteral("Il nome del file non è valido.")},
        {EIO, QStringLiteral("Si è verificato un errore durante la scrittura o la lettura del file.")},
        {0, QStringLiteral("Si è verificato un errore durante la scrittura o la lettura del file.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileErrorReason(c.error), c.reason) << c.error;
    // A file device's own kind decides when the system said nothing useful.
    EXPECT_EQ(fileErrorReason(QFileDevice::PermissionsError, 0), fileErrorReason(EACCES));
    // A telling errno wins over the device's general kind; with 0 the same WriteError falls back
    // to the general sentence.
    EXPECT_EQ(fileErrorReason(QFileDevice::WriteError, ENOSPC), kDiskFull);
    EXPECT_EQ(fileErrorReason(QFileDevice::WriteError, 0), fileErrorReason(EIO));
}

TEST_F(FileErrorReasons, ACopyToAFullDiskSaysTheDiskIsFull)
{
    ReportArchive archive(tree.path(QStringLiteral("data/Archivio")));
    const ArchiveEntry entry = sampleEntry(QStringLiteral("VXR-20260305-AB2C"), utc(2026, 3, 5));
    archive.add(entry, tree.write(QStringLiteral("out/report.pdf"), QByteArray(32 * 1024, 'p')));
    // Stops here if adding already failed, since the message checked below must come from
    // saveCopy().
    ASSERT_FALSE(archive.lastError().has_value());

    const QString desk = tree.folder(QStringLiteral("chiavetta"));
    const SmallFileSystem fs(desk, "rw");
    REQUIRE_MOUNTED(fs);
    ASSERT_TRUE(fs.fill());

    dialogs->saveAnswers.push_back(desk + QStringLiteral("/copia.pdf"));
    archive.saveCopy(entry);
    EXPECT_EQ(archive.lastError(), QStringLiteral("Non è stato possibile salvare la copia: ") + kDiskFull);
    EXPECT_FALSE(QFile::exists(desk + QStringLiteral("/copia.pdf")));
}

TEST_F(FileErrorReasons, TheRegisterOnAFullOrReadOnlyDiskSaysWhy)
{
    ReportArchive archive(tree.path(QStringLiteral("data/Archivio")));
    std::vector<ArchiveEntry> entries;
    // The number is padded to four digits, so 7 gives VXR-20260305-0007 and each of the 200
    // entries has its own ID.
    for (int i = 0; i < 200; ++i)
        entries.push_back(sampleEntry(QStringLiteral("VXR-20260305-%1").arg(i, 4, 10, QLatin1Char('0')), utc(2026, 3, 5)));

    const QString full = tree.folder(QStringLiteral("piena"));
    const SmallFileSystem fullFs(full, "rw");
    REQUIRE_MOUNTED(fullFs);
    ASSERT_TRUE(fullFs.fill());
    dialogs->saveAnswers.push_back(full + QStringLiteral("/registro.csv"));
    archive.exportCSV(entries);
    EXPECT_EQ(archive.lastError(), QStringLiteral("Non è stato possibile salvare il file: ") + kDiskFull);
    // Hidden files are listed too, so a temporary file left by the export would show up.
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"filler"});

    // Without this the second check could be reading the message of the first export.
    archive.clearLastError();
    const QString readOnly = tree.folder(QStringLiteral("sola-lettura"));
    const SmallFileSystem readOnlyFs(readOnly, "ro");
    REQUIRE_MOUNTED(readOnlyFs);
    dialogs->saveAnswers.push_back(readOnly + QStringLiteral("/registro.csv"));
    archive.exportCSV(entries);
    EXPECT_EQ(archive.lastError(),
              QStringLiteral("Non è stato possibile salvare il file: ") + QStringLiteral("Il disco è di sola lettura."));
}

TEST_F(FileErrorReasons, ALockedFolderAndAnOverlongNameSayWhy)
{
    ReportArchive archive(tree.path(QStringLiteral("data/Archivio")));
    const QString folder = tree.folder(QStringLiteral("condivisa"));
    {
        // The lock's scope ends before the next export, which has to fail for its name alone.
        const archivetest::LockedFolder locked(folder);
        ASSERT_TRUE(locked.isLocked());
        dialogs->saveAnswers.push_back(folder + QStringLiteral("/registro.csv"));
        archive.exportCSV({sampleEntry(QStringLiteral("VXR-20260305-AB2C"), utc(2026, 3, 5))});
    }
    EXPECT_EQ(archive.lastError(), QStringLiteral("Non è stato possibile salvare il file: ")
                                        + QStringLiteral("Non hai i permessi per scrivere o leggere in questa posizione."));

    archive.clearLastError();
    // 300 letters and ".csv" make 304 bytes, over the 255 that Linux file systems commonly allow
    // for one name.
    dialogs->saveAnswers.push_back(folder + QLatin1Char('/') + QString(300, QLatin1Char('r')) + QStringLiteral(".csv"));
    archive.exportCSV({sampleEntry(QStringLiteral("VXR-20260305-AB2C"), utc(2026, 3, 5))});
    EXPECT_EQ(archive.lastError(),
              QStringLiteral("Non è stato possibile salvare il file: ") + QStringLiteral("Il nome del file non è valido."));
}

TEST_F(FileErrorReasons, ALogoOnAFullDiskSaysTheDiskIsFull)
{
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    // The chosen picture lies outside the full file system, so it can be read and only storing it
    // fails.
    const QString picked = tree.path(QStringLiteral("logo-scelto.png"));
    ASSERT_TRUE(image.save(picked, "PNG"));

    // The test's own data folder, made for this process alone: nothing running beside it uses it.
    const QString folder = QFileInfo(ShopProfile::logoURL()).absolutePath();
    // The folder must exist to serve as a mount point. The mount hides whatever it held, so the
    // listing at the end shows only what was written after mounting.
    ASSERT_TRUE(QDir().mkpath(folder));
    const SmallFileSystem fs(folder, "rw");
    REQUIRE_MOUNTED(fs);
    ASSERT_TRUE(fs.fill());
    const std::optional<LogoError> error = ShopProfile::saveLogo(picked);

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, LogoError::Kind::cannotWrite);
    EXPECT_EQ(error->description, kDiskFull);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"filler"})
        << "no empty logo put in place";
}

// The writer's own words stay; what matters is that nothing short is left behind as the report.
TEST_F(FileErrorReasons, APdfOnAFullDiskIsNotWrittenNorArchived)
{
    resetShopSettings();
    auto model = readyModel(makeSnapshot(true));
    ASSERT_TRUE(model);
    ReportArchive archive(tree.path(QStringLiteral("data/Archivio")));
    const QString desk = tree.folder(QStringLiteral("chiavetta"));
    const SmallFileSystem fs(desk, "rw");
    REQUIRE_MOUNTED(fs);
    ASSERT_TRUE(fs.fill());

    dialogs->saveAnswers.push_back(desk + QStringLiteral("/report.pdf"));
    // Collects each path the callback is handed; an empty list at the end shows that no report was
    // passed on for opening.
    QStringList opened;
    createReportPDF(*model, archive, [&opened](const QString& path) { opened << path; });
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Non è stato possibile creare il PDF: "
                                                    "Non è stato possibile scrivere il file nella posizione scelta."));
    EXPECT_EQ(QDir(desk).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"filler"});
    // The archive's folder is not on the full file system, so a lack of space there cannot be what
    // keeps it empty.
    EXPECT_TRUE(archive.entries().empty());
    EXPECT_TRUE(opened.isEmpty());
}
