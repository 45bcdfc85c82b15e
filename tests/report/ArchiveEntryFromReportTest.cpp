/*
 * Checks how makeArchiveEntry condenses a report document into the flat entry the archive lists.
 * Both tests start from bareDocument, change the fields under test and compare the resulting
 * entry: the first with a filled report, the second with the fallbacks for absent values. The
 * second also passes its entry through encodeArchiveCard, so the empty list of failures is checked
 * in the JSON that gets written.
 */
#include "ReportFixture.h"
#include "ReportTestSupport.h"

#include "engine/Formatting.h"
#include "report/archive/ReportArchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

TEST(ArchiveEntryFromReport, TakesTheFinalGradeTheProposalsCountsAndTheFailedTestsInOrder)
{
    ReportDocument document = bareDocument();
    document.snapshot.device.chip = QStringLiteral("Apple M2");
    document.snapshot.device.memory = QStringLiteral("8 GB");
    document.snapshot.device.macOS = QStringLiteral("macOS 14.5");
    document.snapshot.storage.capacity = 500'277'790'720;
    // Ports is set before wifi, yet the entry is expected to list Wi-Fi first: failedTests does
    // not follow the order in which results were set.
    document.tests.setResult(TestID::ports, TestResult::failed);
    document.tests.setResult(TestID::wifi, TestResult::failed);
    document.tests.setResult(TestID::camera, TestResult::passed);
    // The entry must take its letter and title from grade, not from suggested: C is proposed here,
    // B is expected below.
    document.suggested = grade(document.snapshot, document.cosmetic, document.tests);
    document.grade = Grade::b;  // the operator's override of the proposed C
    document.overridden = true;
    document.reference = QStringLiteral("Permuta 7");
    document.shop.name = QStringLiteral("Bottega Mac");
    document.shop.operatorName = QStringLiteral("Giulia");

    const ArchiveEntry entry = makeArchiveEntry(document);
    EXPECT_EQ(entry.id, "VXR-20250303-BARE");
    EXPECT_EQ(entry.date, document.snapshot.collectedAt);
    EXPECT_EQ(entry.serial, "C02BARE0001");
    EXPECT_EQ(entry.model, "Mac mini (M2, 2023)");
    EXPECT_EQ(entry.chip, "Apple M2");
    EXPECT_EQ(entry.memory, "8 GB");
    EXPECT_EQ(entry.storage, byteCountText(500'277'790'720));
    EXPECT_EQ(entry.macOS, "macOS 14.5");
    EXPECT_EQ(entry.grade, "B");
    EXPECT_EQ(entry.gradeTitle, "Grado B · Buone condizioni");
    EXPECT_EQ(entry.reference, "Permuta 7");
    EXPECT_EQ(entry.shopName, "Bottega Mac");
    EXPECT_EQ(entry.operatorName, "Giulia");
    EXPECT_EQ(entry.battery, document.snapshot.battery.summary());
    EXPECT_EQ(entry.failedTests, (QStringList{QStringLiteral("Wi\u2011Fi"), QStringLiteral("Porte")}));
    EXPECT_EQ(entry.pendingTests, 8);
    EXPECT_EQ(entry.pendingChecks, 8);
    EXPECT_EQ(entry.appVersion, "1.0");
}

TEST(ArchiveEntryFromReport, UnknownCapacityBlockedGradeAndNoFailures)
{
    ReportDocument document = bareDocument();
    // An empty optional stands for an unknown capacity and becomes a dash instead of a byte count.
    document.snapshot.storage.capacity.reset();
    document.grade = Grade::blocked;
    const ArchiveEntry entry = makeArchiveEntry(document);
    EXPECT_EQ(entry.storage, QStringLiteral("\u2014"));
    EXPECT_EQ(entry.grade, QStringLiteral("\u2014"));
    EXPECT_EQ(entry.gradeTitle, QStringLiteral("Non vendibile finché il blocco è attivo"));
    EXPECT_TRUE(entry.failedTests.isEmpty());
    // Looking up a missing key gives an undefined value, for which isArray is false, so this tells
    // an empty array from an absent one.
    const QJsonValue written = QJsonDocument::fromJson(encodeArchiveCard(entry)).object().value("failedTests");
    EXPECT_TRUE(written.isArray() && written.toArray().isEmpty()) << "an empty array, not a missing key";
}

} // namespace
