/*
 * Checks how makeReportDocument() turns a model's state into the document that gets printed. Most
 * tests build a model with its analysis finished through readyModel(), change its entries and
 * compare the document's fields. The cases cover the missing document before an analysis, the
 * rules for a grade override, the trimming of typed texts, the values carried over and the moment
 * the app list counts as ready. For the last, a scan held back by BlockingJob keeps the model in a
 * state that would otherwise pass quickly.
 */
#include "ReportTestSupport.h"

#include "engine/ModelFakes.h"
#include "report/ReportDocument.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// Shop settings live outside the model and the fixture, so they are reset on both sides: no test
// starts with another's shop name or leaves its own behind.
class ReportDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { resetShopSettings(); }
    void TearDown() override { resetShopSettings(); }
};

// Starts from one base snapshot and adds a single finding: a battery warning for b, or a lock with
// a problem for blocked. For another grade the snapshot comes back unchanged.
SystemSnapshot snapshotProposing(Grade proposal)
{
    SystemSnapshot snapshot = makeSnapshot(true);
    if (proposal == Grade::b)
        snapshot.battery.status = RodadStatus::warning;
    if (proposal == Grade::blocked)
        snapshot.locks = {makeItem(QStringLiteral("Blocco attivazione"), RodadStatus::problem, QStringLiteral("Attivo"))};
    return snapshot;
}

TEST_F(ReportDocumentTest, NoneBeforeTheFirstAnalysis)
{
    RodadModel model([] { return makeSnapshot(true); }, [] { return std::vector<AppSignature>(); });
    EXPECT_EQ(makeReportDocument(model), std::nullopt);
}

TEST_F(ReportDocumentTest, OverrideRules)
{
    // An override equal to the proposal still counts as one. A blocked device ignores the stored
    // override: a is entered, yet blocked is printed and overridden stays false.
    struct Case {
        const char* what;
        Grade proposal;
        std::optional<Grade> override;
        bool overridden;
        Grade printed;
    } cases[] = {
        {"no override", Grade::b, std::nullopt, false, Grade::b},
        {"override equal to the proposal", Grade::b, Grade::b, true, Grade::b},
        {"override to a better grade", Grade::b, Grade::a, true, Grade::a},
        {"blocked with an override stored", Grade::blocked, Grade::a, false, Grade::blocked},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps one case's override out of the next.
        const auto model = readyModel(snapshotProposing(c.proposal));
        ASSERT_TRUE(model) << c.what;
        model->setGradeOverride(c.override);
        const std::optional<ReportDocument> document = makeReportDocument(*model);
        ASSERT_TRUE(document) << c.what;
        // The suggestion has to stay the proposal even when another grade is printed.
        EXPECT_EQ(document->suggested.grade, c.proposal) << c.what;
        EXPECT_EQ(document->overridden, c.overridden) << c.what;
        EXPECT_EQ(document->grade, c.printed) << c.what;
    }
}

TEST_F(ReportDocumentTest, OperatorTextsAreTrimmed)
{
    // Outer spaces, tabs and line breaks go, while a break between two lines stays. Text made of
    // white space alone becomes empty; a null and an empty QString compare equal.
    struct Case {
        QString entered;
        QString printed;
    } cases[] = {
        {QStringLiteral("\n\n  Batteria nuova. \n\n"), QStringLiteral("Batteria nuova.")},
        {QStringLiteral("   \t "), QString()},
        {QStringLiteral("Riga uno\nRiga due"), QStringLiteral("Riga uno\nRiga due")},
    };
    const auto model = readyModel(makeSnapshot(true));
    ASSERT_TRUE(model);
    for (const Case& c : cases) {
        model->setNotes(c.entered);
        model->setReference(c.entered);
        model->setOverrideReason(c.entered);
        const std::optional<ReportDocument> document = makeReportDocument(*model);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->notes, c.printed);
        EXPECT_EQ(document->reference, c.printed);
        EXPECT_EQ(document->overrideReason, c.printed);
    }
}

TEST_F(ReportDocumentTest, CarriesTheModelsEntriesAndTheAnalysisTime)
{
    SystemSnapshot snapshot = makeSnapshot(true, QStringLiteral("C02DOC"));
    // An hour in the past, so that a document dated with the current time would fail.
    snapshot.collectedAt = QDateTime::currentDateTime().addSecs(-3600);
    const auto model = readyModel(snapshot, {makeApp(QStringLiteral("Pages"), SignatureKind::apple)});
    ASSERT_TRUE(model);
    FunctionalTests tests;
    tests.setResult(TestID::camera, TestResult::failed);
    model->setTests(tests);
    // Stored after the model is ready, so the name can be right only if the shop profile is read
    // when the document is made. The spaces around it check trimming too.
    setShopSetting(QStringLiteral("shop.name"), QStringLiteral("  Negozio letto adesso "));

    const std::optional<ReportDocument> document = makeReportDocument(*model);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->date, snapshot.collectedAt);
    EXPECT_EQ(document->snapshot.device.serial, QStringLiteral("C02DOC"));
    EXPECT_EQ(document->tests, tests);
    EXPECT_EQ(document->suggested, model->gradeResult());
    EXPECT_EQ(document->prep, model->prepRows());
    EXPECT_EQ(document->reportID, model->reportID());
    EXPECT_EQ(document->shop.name, QStringLiteral("Negozio letto adesso"));
    EXPECT_TRUE(document->appsReady);
}

TEST_F(ReportDocumentTest, AppsAreReadyOnlyAfterAScanThatFoundSome)
{
    // A scan that found nothing.
    const auto empty = readyModel(makeSnapshot(true));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(makeReportDocument(*empty)->appsReady);

    // A second scan still running, with the first scan's list still in place.
    BlockingJob<std::vector<AppSignature>> scanner([](int) {
        return std::vector<AppSignature>{makeApp(QStringLiteral("Numbers"), SignatureKind::apple)};
    });
    RodadModel model([] { return makeSnapshot(true); }, scanner.function());
    model.analyze();
    // Released before the wait, as the scan cannot end without it.
    scanner.release();
    WAIT_UNTIL(model.snapshot() && !model.isRunning() && !model.isScanningApps());
    EXPECT_TRUE(makeReportDocument(model)->appsReady);
    model.analyze();
    // The analysis has ended while the scan is still held, so this state lasts until release() and
    // there is no race with the assertions.
    WAIT_UNTIL(model.isScanningApps() && !model.isRunning());
    // The old list is not empty, which shows that appsReady cannot follow from the list alone.
    ASSERT_FALSE(model.apps().empty());
    EXPECT_FALSE(makeReportDocument(model)->appsReady);
    scanner.release();
    WAIT_UNTIL(!model.isScanningApps());
    EXPECT_TRUE(makeReportDocument(model)->appsReady);
}

} // namespace
