/*
 * Drives RodadModel through analyses, application scans and resets while the test controls both
 * background jobs. Each job blocks until it is released, so the model can be checked halfway: with
 * the analysis running, with a snapshot published and its scan pending, or with a second analysis
 * ending while an old scan is still blocked. The usual step is to wait until a job has started,
 * release it, and wait for the model's flag to drop before reading results. Signal spies count
 * notifications, and lambdas on snapshotChanged record what a listener sees at that moment.
 */
#include "engine/RodadModel.h"

#include "ModelFakes.h"
#include "support/TempTree.h"

#include <QDate>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// Each analysis reads a Mac whose serial names the call ("S0", "S1", …); each scan lists
// one application named after the call ("App0", …).
class ModelStates : public ::testing::Test {
protected:
    // A fresh model with fresh jobs; the calls an earlier model left blocked are released
    // first, so that model can finish.
    void makeModel(bool hasBattery = false)
    {
        // On the first call the pointers are still null and the resets do nothing. In the tests
        // that loop over cases, each round gets new jobs whose call numbers begin at 0 again, so
        // the serials restart at S0.
        collector.reset();
        scanner.reset();
        model.reset();
        // hasBattery is captured by value because the job runs the lambda after makeModel has
        // returned.
        collector = std::make_unique<BlockingJob<SystemSnapshot>>(
            [hasBattery](int call) { return makeSnapshot(hasBattery, QStringLiteral("S%1").arg(call)); });
        scanner = std::make_unique<BlockingJob<std::vector<AppSignature>>>([](int call) {
            return std::vector<AppSignature>{makeApp(QStringLiteral("App%1").arg(call), SignatureKind::adhoc)};
        });
        model = std::make_unique<RodadModel>(collector->function(), scanner->function());
    }

    // Runs one whole analysis and its scan.
    void analyseToTheEnd()
    {
        // The counts are read before analyze, so the waits below aim at this run's calls even
        // after earlier runs. In a second run both counters stand at 1 and the waits are for 2.
        const int collections = collector->started();
        const int scans = scanner->started();
        model->analyze();
        WAIT_UNTIL(collector->started() == collections + 1);
        collector->release();
        WAIT_UNTIL(!model->isRunning());
        // The scanning flag is already set when the running flag drops, so the final wait cannot
        // pass before this run's scan has been through.
        WAIT_UNTIL(scanner->started() == scans + 1);
        scanner->release();
        WAIT_UNTIL(!model->isScanningApps());
    }

    // Without a snapshot this gives an empty string, so a comparison with "S0" fails as an
    // ordinary expectation instead of reading an empty value.
    QString serial() const { return model->snapshot() ? model->snapshot()->device.serial : QString(); }

    // Gives every operator entry a value other than its initial one.
    void fillOperatorEntries()
    {
        // The cosmetic entries start from defaults, but the tests below are copied from the model,
        // so a charging result set by an earlier analysis survives the setTests call.
        CosmeticAssessment cosmetic;
        cosmetic.entries[2].condition = Condition::worn;
        cosmetic.entries[2].note = QStringLiteral("angolo");
        cosmetic.includesBox = true;
        FunctionalTests tests = model->tests();
        tests.setResult(TestID::camera, TestResult::failed);
        model->setCosmetic(cosmetic);
        model->setTests(tests);
        model->setPrepDone({PrepStep::backup, PrepStep::erase});
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QString path = m_files.path(QStringLiteral("foto.png"));
        ASSERT_TRUE(picture.save(path));
        // Photos are taken in asynchronously. The wait for photoIntake to clear must come before
        // the count, which could otherwise still be 0.
        model->addPhotos({path});
        WAIT_UNTIL(!model->photoIntake());
        // A failed ASSERT leaves this helper but not the test that called it, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(model->photos().size(), 1u);
        model->setNotes(QStringLiteral("Note"));
        model->setReference(QStringLiteral("PERMUTA-12"));
        model->setGradeOverride(Grade::a);
        model->setOverrideReason(QStringLiteral("Motivo"));
        model->setSection(SidebarSection::tests);
        model->setLastArchived(QStringLiteral("Report salvato"));
    }

    // The operator's entries, the selection and the archive text are at their initial values.
    void expectInitialEntries() const
    {
        // Snapshot, apps and error message are left to the callers, because a reset treats them
        // differently: it clears the first two and keeps the message.
        EXPECT_EQ(model->cosmetic(), CosmeticAssessment());
        EXPECT_EQ(model->tests(), FunctionalTests());
        EXPECT_TRUE(model->prepDone().empty());
        EXPECT_TRUE(model->photos().empty());
        EXPECT_TRUE(model->notes().isEmpty());
        EXPECT_TRUE(model->reference().isEmpty());
        EXPECT_FALSE(model->gradeOverride());
        EXPECT_TRUE(model->overrideReason().isEmpty());
        EXPECT_EQ(model->section(), SidebarSection::overview);
        EXPECT_FALSE(model->lastArchived());
    }

    // Declared first and so destroyed last: the folder object outlives the model that was given a
    // path inside it.
    TempTree m_files;

    // Declared before the jobs: they release their calls first when the test ends, so the
    // model's pool can finish.
    std::unique_ptr<RodadModel> model;
    std::unique_ptr<BlockingJob<SystemSnapshot>> collector;
    std::unique_ptr<BlockingJob<std::vector<AppSignature>>> scanner;
};

} // namespace

TEST_F(ModelStates, InitialValues)
{
    makeModel();
    EXPECT_FALSE(model->snapshot());
    EXPECT_FALSE(model->isRunning());
    EXPECT_TRUE(model->apps().empty());
    EXPECT_FALSE(model->isScanningApps());
    expectInitialEntries();
    // Nothing has been judged yet, so every entry is pending: 8 cosmetic ones and 11 functional
    // tests. ChargingRule builds on the 11.
    EXPECT_EQ(model->cosmetic().pendingCount(), 8);
    EXPECT_EQ(model->tests().pendingCount(), 11);
    EXPECT_FALSE(model->errorMessage());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^VXR-%1-[A-HJ-NP-Z2-9]{4}$").arg(today))
                    .match(model->reportID())
                    .hasMatch())
        << model->reportID().toStdString();
    // Building the model must not start an analysis by itself.
    EXPECT_EQ(collector->started(), 0);
}

TEST_F(ModelStates, AnalysisPublishesItsResultsTogetherThenScans)
{
    makeModel();
    QSignalSpy running(model.get(), &RodadModel::isRunningChanged);
    QSignalSpy apps(model.get(), &RodadModel::appsChanged);

    // What a view sees when it hears of the new snapshot.
    bool seenRunning = true;
    bool seenScanning = false;
    TestResult seenCharging = TestResult::notTested;
    // The lambda reads the model during the signal. Checking after the wait would miss a model
    // that announces the snapshot first and updates its flags or the charging entry a moment
    // later.
    QObject::connect(model.get(), &RodadModel::snapshotChanged, model.get(), [&] {
        seenRunning = model->isRunning();
        seenScanning = model->isScanningApps();
        seenCharging = model->tests().entry(TestID::charging).result;
    });

    model->analyze();
    EXPECT_TRUE(model->isRunning());   // already set when analyze returns
    EXPECT_EQ(running.count(), 1);
    WAIT_UNTIL(collector->started() == 1);
    EXPECT_FALSE(model->snapshot());
    EXPECT_EQ(scanner->started(), 0);   // no scan before the snapshot is published

    collector->release();
    WAIT_UNTIL(model->snapshot());
    EXPECT_EQ(serial(), QStringLiteral("S0"));
    EXPECT_FALSE(seenRunning);
    EXPECT_TRUE(seenScanning);
    // The fake Mac has no battery here, so the charging rule must already have been applied when
    // the snapshot is announced.
    EXPECT_EQ(seenCharging, TestResult::notApplicable);
    // The scan has been announced but is still blocked, so the list stays empty until the release
    // below.
    EXPECT_TRUE(model->apps().empty());

    WAIT_UNTIL(scanner->started() == 1);
    scanner->release();
    WAIT_UNTIL(!model->isScanningApps());
    ASSERT_EQ(model->apps().size(), 1u);
    EXPECT_EQ(model->apps()[0].name, QStringLiteral("App0"));
    EXPECT_EQ(apps.count(), 1);
}

TEST_F(ModelStates, SecondAnalyzeWhileRunningChangesNothing)
{
    makeModel();
    QSignalSpy running(model.get(), &RodadModel::isRunningChanged);
    QSignalSpy anyChange(model.get(), &RodadModel::changed);
    model->analyze();
    model->analyze();
    EXPECT_EQ(running.count(), 1);
    // The accepted call emits changed once. A count of 2 would mean that the ignored call still
    // notified listeners.
    EXPECT_EQ(anyChange.count(), 1);
    WAIT_UNTIL(collector->started() == 1);
    collector->release();
    WAIT_UNTIL(!model->isRunning());
    WAIT_UNTIL(scanner->started() == 1);
    scanner->release();
    WAIT_UNTIL(!model->isScanningApps());
    EXPECT_EQ(collector->started(), 1);
    EXPECT_EQ(scanner->started(), 1);
    EXPECT_EQ(running.count(), 2);   // on, then off
}

TEST_F(ModelStates, AnalyzeIfNeededOnlyFromTheEmptyState)
{
    makeModel();
    model->analyzeIfNeeded();   // empty: starts
    EXPECT_TRUE(model->isRunning());
    WAIT_UNTIL(collector->started() == 1);
    model->analyzeIfNeeded();   // running: nothing
    collector->release();
    WAIT_UNTIL(!model->isRunning());
    scanner->release();
    WAIT_UNTIL(!model->isScanningApps());

    // Created after the first analysis and scan have settled, so it counts just what the third
    // call causes, which must be nothing.
    QSignalSpy anyChange(model.get(), &RodadModel::changed);
    model->analyzeIfNeeded();   // snapshot present: nothing
    EXPECT_FALSE(model->isRunning());
    EXPECT_EQ(anyChange.count(), 0);
    EXPECT_EQ(collector->started(), 1);
}

// Without a battery, an untested charging entry becomes notApplicable, while an operator's passed
// or failed stands. With a battery, an untested entry stays untested.
TEST_F(ModelStates, ChargingRule)
{
    struct Case {
        const char* name;
        bool hasBattery;
        // nullopt leaves the entry as the new model has it. An explicit notTested means the
        // operator sets it back after an earlier analysis had made it notApplicable.
        std::optional<TestResult> operatorResult;   // set before the analysis
        TestResult expected;
    };
    const Case cases[] = {
        {"no battery, untested", false, std::nullopt, TestResult::notApplicable},
        {"no battery, passed", false, TestResult::passed, TestResult::passed},
        {"no battery, failed", false, TestResult::failed, TestResult::failed},
        {"no battery, untested again after an earlier analysis", false, TestResult::notTested,
         TestResult::notApplicable},
        {"battery, untested", true, std::nullopt, TestResult::notTested},
    };
    for (const Case& c : cases) {
        makeModel(c.hasBattery);
        // An empty optional never equals a value, so just the fourth row gets this extra run. It
        // goes from notApplicable back to notTested, and the second analysis must make it
        // notApplicable again.
        if (c.operatorResult == TestResult::notTested)
            analyseToTheEnd();
        FunctionalTests tests = model->tests();
        if (c.operatorResult)
            tests.setResult(TestID::charging, *c.operatorResult);
        // The note goes to the last entry and is read back through TestID::charging, so this
        // relies on charging being last in the list. It shows that the rule changes the result and
        // leaves the note alone.
        tests.entries.back().note = QStringLiteral("nota");
        model->setTests(tests);

        analyseToTheEnd();
        EXPECT_EQ(model->tests().entry(TestID::charging).result, c.expected) << c.name;
        EXPECT_EQ(model->tests().entry(TestID::charging).note, QStringLiteral("nota")) << c.name;
        // The ten other tests are never judged. The comparison adds 1 when charging is pending
        // too, so the battery row expects 11 and the others 10.
        EXPECT_EQ(model->tests().pendingCount(), 10 + (c.expected == TestResult::notTested)) << c.name;
    }
}

TEST_F(ModelStates, ReanalysisKeepsTheOperatorsEntries)
{
    makeModel();
    analyseToTheEnd();

    ASSERT_NO_FATAL_FAILURE(fillOperatorEntries());
    // Copied after the first analysis, when charging is already notApplicable. The second run's
    // charging rule therefore has nothing to change and the tests can be compared whole.
    const CosmeticAssessment cosmetic = model->cosmetic();
    const FunctionalTests tests = model->tests();
    const std::vector<ReportPhoto> photos = model->photos();
    const QString reportID = model->reportID();

    analyseToTheEnd();
    EXPECT_EQ(serial(), QStringLiteral("S1"));
    ASSERT_EQ(model->apps().size(), 1u);
    EXPECT_EQ(model->apps()[0].name, QStringLiteral("App1"));
    EXPECT_EQ(model->cosmetic(), cosmetic);
    EXPECT_EQ(model->tests(), tests);
    EXPECT_EQ(model->prepDone(), (std::set<PrepStep>{PrepStep::backup, PrepStep::erase}));
    EXPECT_EQ(model->photos(), photos);
    EXPECT_EQ(model->notes(), QStringLiteral("Note"));
    EXPECT_EQ(model->reference(), QStringLiteral("PERMUTA-12"));
    EXPECT_EQ(model->gradeOverride(), Grade::a);
    EXPECT_EQ(model->overrideReason(), QStringLiteral("Motivo"));
    EXPECT_EQ(model->section(), SidebarSection::tests);
    EXPECT_EQ(model->lastArchived(), QStringLiteral("Report salvato"));
    EXPECT_EQ(model->reportID(), reportID);
}

TEST_F(ModelStates, ResetClearsTheInspectionAndKeepsTheErrorMessage)
{
    makeModel();
    analyseToTheEnd();
    ASSERT_NO_FATAL_FAILURE(fillOperatorEntries());
    model->setErrorMessage(QStringLiteral("Errore precedente"));
    const QString oldReport = model->reportID();

    // A view hearing of the cleared snapshot already sees the new analysis running.
    bool seenRunning = false;
    // The signal fires again when the new analysis delivers, by which time the model has stopped
    // running. The value is therefore checked before the collector is released.
    QObject::connect(model.get(), &RodadModel::snapshotChanged, model.get(), [&] { seenRunning = model->isRunning(); });
    // Created after the message was set, so a count of 0 shows that the reset neither cleared nor
    // announced it again.
    QSignalSpy errors(model.get(), &RodadModel::errorMessageChanged);

    model->startNewRodad();
    EXPECT_TRUE(seenRunning);
    EXPECT_TRUE(model->isRunning());
    EXPECT_FALSE(model->snapshot());
    EXPECT_TRUE(model->apps().empty());
    expectInitialEntries();
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Errore precedente"));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_TRUE(model->reportID().startsWith(QStringLiteral("VXR-")));
    EXPECT_NE(model->reportID(), oldReport);   // equal only by a one-in-a-million draw

    WAIT_UNTIL(collector->started() == 2);
    collector->release();
    WAIT_UNTIL(model->snapshot());
    EXPECT_EQ(serial(), QStringLiteral("S1"));
    WAIT_UNTIL(scanner->started() == 2);
    scanner->release();
    // The reset emptied the list, so a non-empty one can come just from the new scan.
    WAIT_UNTIL(!model->apps().empty());
    EXPECT_EQ(model->apps()[0].name, QStringLiteral("App1"));
}

// A reset during an analysis clears the operator's entries but starts no second collection. The
// running one goes on and fills the cleared inspection, so the serial is S0.
TEST_F(ModelStates, ResetWhileAnalysingLetsTheRunningAnalysisDeliver)
{
    makeModel();
    model->analyze();
    WAIT_UNTIL(collector->started() == 1);
    model->setNotes(QStringLiteral("scritto durante la lettura"));
    FunctionalTests tests;
    tests.setResult(TestID::charging, TestResult::passed);
    model->setTests(tests);

    model->startNewRodad();
    EXPECT_TRUE(model->isRunning());
    EXPECT_TRUE(model->notes().isEmpty());
    EXPECT_EQ(model->tests(), FunctionalTests());

    collector->release();
    WAIT_UNTIL(!model->isRunning());
    EXPECT_EQ(serial(), QStringLiteral("S0"));
    // The charging rule applies to the cleared tests.
    EXPECT_EQ(model->tests().entry(TestID::charging).result, TestResult::notApplicable);
    WAIT_UNTIL(scanner->started() == 1);
    scanner->release();
    WAIT_UNTIL(!model->isScanningApps());
    EXPECT_EQ(collector->started(), 1);
    EXPECT_EQ(scanner->started(), 1);
}

// When an analysis ends while an older scan is blocked, that scan serves for both. The model stays
// in its scanning state and publishes one list, whether the second analysis came from analyze or
// from a reset.
TEST_F(ModelStates, ScanStillRunningWhenTheNextAnalysisEndsPublishesOnce)
{
    for (const bool viaReset : {false, true}) {
        SCOPED_TRACE(viaReset ? "after a reset" : "after a re-analysis");
        makeModel();
        model->analyze();
        WAIT_UNTIL(collector->started() == 1);
        collector->release();
        WAIT_UNTIL(scanner->started() == 1);

        // Both spies start after scanning was switched on, so the single isScanningAppsChanged
        // expected at the end is the switch to off.
        QSignalSpy apps(model.get(), &RodadModel::appsChanged);
        QSignalSpy scanning(model.get(), &RodadModel::isScanningAppsChanged);
        if (viaReset)
            model->startNewRodad();
        else
            model->analyze();
        WAIT_UNTIL(collector->started() == 2);
        collector->release();
        WAIT_UNTIL(!model->isRunning());
        EXPECT_EQ(serial(), QStringLiteral("S1"));
        EXPECT_TRUE(model->isScanningApps());
        EXPECT_EQ(scanning.count(), 0);
        EXPECT_EQ(apps.count(), 0);

        scanner->release();
        WAIT_UNTIL(!model->isScanningApps());
        ASSERT_EQ(model->apps().size(), 1u);
        // The snapshot is S1 but the list is App0: it comes from the scan begun after the first
        // analysis.
        EXPECT_EQ(model->apps()[0].name, QStringLiteral("App0"));
        EXPECT_EQ(apps.count(), 1);
        EXPECT_EQ(scanning.count(), 1);
        EXPECT_EQ(scanner->started(), 1);   // no second scan was started
    }
}

// Uses its own job type, because the scanner must be able to return nullopt, which is different
// from an empty list: nothing could be judged, rather than nothing found.
TEST(ModelScan, ScanThatCannotJudgeIsPublishedAsNotChecked)
{
    // The first scan finds no way to judge signatures; the second one can.
    BlockingJob<std::optional<std::vector<AppSignature>>> scanner(
        [](int call) -> std::optional<std::vector<AppSignature>> {
            if (call == 0)
                return std::nullopt;
            return std::vector<AppSignature>{makeApp(QStringLiteral("Tool"), SignatureKind::adhoc)};
        });
    RodadModel model([] { return makeSnapshot(true); }, scanner.function());
    // The flag starts out true, before a scan has run, and turns false just when a scan returns
    // nullopt.
    EXPECT_TRUE(model.appsChecked());
    QSignalSpy apps(&model, &RodadModel::appsChanged);

    model.analyze();
    WAIT_UNTIL(scanner.started() == 1);
    scanner.release();
    WAIT_UNTIL(!model.isScanningApps());
    EXPECT_FALSE(model.appsChecked());
    EXPECT_TRUE(model.apps().empty());
    EXPECT_EQ(apps.count(), 1);  // the flag travels with the list
    EXPECT_EQ(model.status(SidebarSection::startup), RodadStatus::unknown);

    model.analyze();
    WAIT_UNTIL(scanner.started() == 2);
    scanner.release();
    WAIT_UNTIL(!model.isScanningApps());
    EXPECT_TRUE(model.appsChecked());
    ASSERT_EQ(model.apps().size(), 1u);
    // A later scan that can judge lifts the unknown state. The ad hoc signed app it lists then
    // makes the section a warning.
    EXPECT_EQ(model.status(SidebarSection::startup), RodadStatus::warning);
}
