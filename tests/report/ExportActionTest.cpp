/*
 * Runs the export of a report from start to finish with scripted answers in place of the save
 * dialog. The tests follow the path in its order: the check for an override's reason, the dialog
 * with its proposed name, the writing of the PDF, the copy into the archive and the opening of the
 * file. Each way of stopping early is checked for what it must leave untouched, namely the model's
 * messages, the archive folder and the list of opened files. The archive setting and the shared
 * dialogs are global, so the fixture sets them up anew for each test.
 */
#include "ArchiveTestSupport.h"
#include "ReportTestSupport.h"

#include "engine/ModelFakes.h"
#include "platform/Dialogs.h"
#include "report/ReportExport.h"
#include "report/archive/ReportArchive.h"
#include "support/QtPrint.h"
#include "support/TempTree.h"

#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

using namespace rodad;
using archivetest::contents;

namespace {

// Compared for equality, so a change to the wording shown to the operator has to be made here too.
const QString kReasonMissing = QStringLiteral(
    "Hai cambiato il giudizio automatico: scrivi il motivo nella sezione Report. Comparirà nel PDF.");

// A model proposing B (a worn battery) on a Mac with serial C02EXPORT1, an archive in a
// temporary folder, a dialog seam answered in advance and a recorder of opened files.
class ExportAction : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShopSettings();
        QSettings().remove(QStringLiteral("archive.auto"));
        dialogs = std::make_shared<ScriptedDialogs>();
        // The export asks whatever dialogs are installed here, while the fixture keeps its own
        // pointer to queue answers and read the requests made.
        Dialogs::setShared(dialogs);
        SystemSnapshot snapshot = makeSnapshot(true, QStringLiteral("C02EXPORT1"));
        snapshot.battery.status = RodadStatus::warning;
        model = readyModel(snapshot);
        ASSERT_TRUE(model);
        archive = std::make_unique<ReportArchive>(tree.path("data/Archivio"));
        // The successful exports write into this folder. The archive's folder is deliberately not
        // created, because several tests check that it does not appear without a reason.
        tree.folder("desk");
    }
    // Removes the stored setting so that the last value tried by a test does not reach tests
    // outside this fixture.
    void TearDown() override { QSettings().remove(QStringLiteral("archive.auto")); }

    // Queues the dialog's answer before the call, because the dialog is answered while
    // createReportPDF runs. No value means that the operator cancels. If the export stops before
    // the dialog, the answer stays in the queue and the caller has to clear it.
    void exportTo(const std::optional<QString>& answer)
    {
        dialogs->saveAnswers.push_back(answer);
        createReportPDF(*model, *archive, [this](const QString& path) { opened << path; });
    }
    // Built from the current model's report ID, so the path changes whenever a test replaces the
    // model.
    QString archivedPdf() const { return tree.path("data/Archivio/" + model->reportID() + "/report.pdf"); }

    // Declared first and therefore destroyed last: the archive that works inside this folder is
    // gone before the folder's owner is.
    TempTree tree;
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<RodadModel> model;
    std::unique_ptr<ReportArchive> archive;
    QStringList opened;
};

TEST_F(ExportAction, WithoutSnapshotDoesNothing)
{
    // Built directly and not through readyModel, so it has no snapshot yet although both of its
    // readers could supply data.
    RodadModel empty([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    createReportPDF(empty, *archive, [this](const QString& path) { opened << path; });
    EXPECT_TRUE(dialogs->saveRequests.empty());
    EXPECT_FALSE(empty.errorMessage().has_value());
    EXPECT_EQ(empty.section(), SidebarSection::overview);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportAction, AnOverrideNeedsAReason)
{
    // An override needs a reason even when it equals the proposed grade B, and spaces or line
    // breaks do not count as one. A proposal blocked by a lock is different: the stored override
    // does not hold up the export, although its reason is empty.
    const struct Case {
        const char* what;
        Grade override;
        QString reason;
        bool blocked;
        bool stops;
    } cases[] = {
        {"override equal to the proposal", Grade::b, QString(), false, true},
        {"reason of spaces only", Grade::a, QStringLiteral("  \n "), false, true},
        {"with a reason", Grade::a, QStringLiteral("Batteria sostituita"), false, false},
        {"blocked proposal with an override stored", Grade::a, QString(), true, false},
    };
    for (const Case& c : cases) {
        // Replaces the model for good, so this case has to stay last; a case after it would run on
        // the locked Mac.
        if (c.blocked) {
            SystemSnapshot locked = makeSnapshot(true);
            locked.locks = {makeItem(QStringLiteral("Blocco attivazione"), RodadStatus::problem, QStringLiteral("Attivo"))};
            model = readyModel(locked);
            ASSERT_TRUE(model);
        }
        model->setErrorMessage(std::nullopt);
        // Starts away from the report section, so that being sent there is visible when the export
        // stops, and staying put is visible when it does not.
        model->setSection(SidebarSection::tests);
        model->setGradeOverride(c.override);
        model->setOverrideReason(c.reason);
        // Requests pile up over the cases, so each one compares against the count before its own
        // export.
        const size_t asked = dialogs->saveRequests.size();
        exportTo(std::nullopt);  // a save dialog, if shown, is cancelled
        if (c.stops) {
            EXPECT_EQ(model->errorMessage(), kReasonMissing) << c.what;
            EXPECT_EQ(model->section(), SidebarSection::report) << c.what;
            EXPECT_EQ(dialogs->saveRequests.size(), asked) << c.what;
            // The dialog never came up, so the queued cancellation is still there and must not
            // answer the next case.
            dialogs->saveAnswers.clear();
        } else {
            EXPECT_FALSE(model->errorMessage().has_value()) << c.what;
            EXPECT_EQ(model->section(), SidebarSection::tests) << c.what;
            EXPECT_EQ(dialogs->saveRequests.size(), asked + 1) << c.what;
        }
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportAction, CancellingTheSaveDialogEndsSilently)
{
    // A marker from an earlier export: cancelling must neither clear nor replace it.
    model->setLastArchived(QStringLiteral("prima"));
    exportTo(std::nullopt);
    ASSERT_EQ(dialogs->saveRequests.size(), 1u);
    const SaveFileRequest& request = dialogs->saveRequests.front();
    EXPECT_EQ(request.message, "Salva il report da consegnare al cliente");
    EXPECT_EQ(request.proposedName, "Vexo Rodad C02EXPORT1 " + model->reportID() + ".pdf");
    EXPECT_EQ(request.nameFilters, QStringList{"PDF (*.pdf)"});
    EXPECT_FALSE(model->errorMessage().has_value());
    EXPECT_EQ(model->lastArchived(), "prima");
    EXPECT_TRUE(archive->entries().empty());
    EXPECT_FALSE(QFileInfo::exists(tree.path("data/Archivio")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportAction, TheSerialIsOnlyAPartOfTheProposedFileName)
{
    // Slashes, backslashes, control characters and the text-direction mark U+202E each become "-",
    // while dots stay, so "../../etc/C02" turns into "..-..-etc-C02". Outer spaces are dropped,
    // leaving "-" from a line break between two spaces. The part is cut at 64 characters, and an
    // empty serial leaves out its separating space as well.
    const struct {
        QString serial;
        QString part;
    } cases[] = {
        {QStringLiteral("../../etc/C02"), QStringLiteral("..-..-etc-C02 ")},
        {QStringLiteral("/tmp/x"), QStringLiteral("-tmp-x ")},
        {QStringLiteral("C02\nA\tB\u0000\u202E"), QStringLiteral("C02-A-B-- ")},
        {QStringLiteral("a\\b"), QStringLiteral("a-b ")},
        {QStringLiteral(" \n "), QStringLiteral("- ")},
        {QString(), QString()},
        {QString(200, QLatin1Char('X')), QString(64, QLatin1Char('X')) + QLatin1Char(' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial.toStdString());
        dialogs->saveRequests.clear();
        model = readyModel(makeSnapshot(true, c.serial));
        ASSERT_TRUE(model);
        exportTo(std::nullopt);
        ASSERT_EQ(dialogs->saveRequests.size(), 1u);
        const SaveFileRequest& request = dialogs->saveRequests.front();
        EXPECT_EQ(request.proposedName, "Vexo Rodad " + c.part + model->reportID() + ".pdf");
        EXPECT_EQ(request.defaultSuffix, QStringLiteral("pdf"));
    }
}

TEST_F(ExportAction, AnUnwritableTargetShowsTheWritersMessageAndArchivesNothing)
{
    // Two different causes, a folder that refuses writing and one that does not exist, must lead
    // to the same message.
    for (const QString& target : {unwritableFolder() + "/report.pdf", tree.path("no such folder/report.pdf")}) {
        // Cleared each time, or the first target's message would satisfy the check for the second.
        model->setErrorMessage(std::nullopt);
        exportTo(target);
        EXPECT_EQ(model->errorMessage(), "Non è stato possibile creare il PDF: "
                                         "Non è stato possibile scrivere il file nella posizione scelta.")
            << target.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_TRUE(archive->entries().empty());
    EXPECT_FALSE(QFileInfo::exists(tree.path("data/Archivio")));
    EXPECT_FALSE(model->lastArchived().has_value());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportAction, ArchivesUnlessTheSettingIsStoredAsFalse)
{
    // Only the boolean false and its text form "false" switch archiving off. The number 0 and the
    // text "no" do not count as false here and leave it on.
    const struct Case {
        const char* what;
        std::optional<QVariant> stored;
        bool archives;
    } cases[] = {
        {"not set", std::nullopt, true},
        {"true", QVariant(true), true},
        {"false", QVariant(false), false},
        {"false as the settings file keeps it", QVariant(QStringLiteral("false")), false},
        {"a number", QVariant(0), true},
        {"another text", QVariant(QStringLiteral("no")), true},
    };
    int exports = 0;
    for (const Case& c : cases) {
        QSettings settings;
        if (c.stored)
            settings.setValue(QStringLiteral("archive.auto"), *c.stored);
        else
            settings.remove(QStringLiteral("archive.auto"));
        settings.sync();
        archive = std::make_unique<ReportArchive>(tree.path(QStringLiteral("data/Archivio")));
        // The same report is exported in each round, so a PDF archived earlier would otherwise
        // pass for a new copy, or appear where none is expected.
        QFile::remove(archivedPdf());
        model->setLastArchived(QStringLiteral("prima"));
        opened.clear();

        // A new name each round keeps the content check from passing on a file written before.
        const QString target = tree.path(QStringLiteral("desk/export %1.pdf").arg(++exports));
        exportTo(target);
        ASSERT_TRUE(archivetest::settled(*archive)) << c.what;
        EXPECT_FALSE(model->errorMessage().has_value()) << c.what;
        EXPECT_TRUE(contents(target).startsWith("%PDF-")) << c.what;
        EXPECT_EQ(opened, QStringList{target}) << c.what << ": opened also without archiving";
        if (c.archives) {
            EXPECT_EQ(contents(archivedPdf()), contents(target)) << c.what;
            ASSERT_EQ(archive->entries().size(), 1u) << c.what << ": one entry however often exported";
            EXPECT_EQ(archive->entries().front().id, model->reportID());
            EXPECT_EQ(model->lastArchived(), "Report " + model->reportID() + " salvato anche nell'archivio.");
        } else {
            EXPECT_FALSE(QFileInfo::exists(archivedPdf())) << c.what;
            EXPECT_EQ(model->lastArchived(), "prima") << c.what;
        }
    }
}

TEST_F(ExportAction, AnArchiveFailureIsMovedIntoTheModel)
{
    // A plain file occupies the archive's path, so the folder cannot be created there. The archive
    // is then built anew, over this obstacle.
    tree.write("data/Archivio", "a file where the folder should be");
    archive = std::make_unique<ReportArchive>(tree.path("data/Archivio"));
    model->setLastArchived(QStringLiteral("prima"));
    const QString target = tree.path("desk/report.pdf");
    exportTo(target);

    ASSERT_TRUE(model->errorMessage().has_value());
    EXPECT_TRUE(model->errorMessage()->startsWith(
        "Il PDF è stato creato, ma non è stato possibile salvarlo nell'archivio: "))
        << model->errorMessage()->toStdString();
    EXPECT_FALSE(archive->lastError().has_value()) << "taken out of the store";
    EXPECT_EQ(model->lastArchived(), "prima");
    EXPECT_TRUE(contents(target).startsWith("%PDF-"));
    // The failed copy must not hold back the rest: the PDF is in place and is still opened.
    EXPECT_EQ(opened, QStringList{target});
}

TEST_F(ExportAction, AnOlderArchiveMessageIsNotReportedForAGoodCopy)
{
    ArchiveEntry missing;
    missing.id = QStringLiteral("VXR-20250101-AAAA");
    archive->saveCopy(missing);  // cancelled: nothing happens
    dialogs->saveAnswers.push_back(tree.path("desk/copia.pdf"));
    archive->saveCopy(missing);  // no archived PDF: leaves a message behind
    // Makes sure an old message really is waiting; without it the checks after the export would
    // prove nothing.
    ASSERT_TRUE(archive->lastError().has_value());

    exportTo(tree.path("desk/report.pdf"));

    EXPECT_FALSE(model->errorMessage().has_value());
    EXPECT_EQ(model->lastArchived(), "Report " + model->reportID() + " salvato anche nell'archivio.");
    EXPECT_TRUE(contents(archivedPdf()).startsWith("%PDF-"));
}

} // namespace
