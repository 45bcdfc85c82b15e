#pragma once

#include "engine/RodadStatus.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace rodad {

// The eleven guided tests, in the order of the tests page.
enum class TestID { keyboard, trackpad, display, speakers, microphone, camera, touchID, wifi, bluetooth, ports, charging };

inline constexpr std::array kAllTests{TestID::keyboard, TestID::trackpad,  TestID::display, TestID::speakers,
                                      TestID::microphone, TestID::camera,  TestID::touchID, TestID::wifi,
                                      TestID::bluetooth,  TestID::ports,   TestID::charging};

QString rawValue(TestID test);
std::optional<TestID> testIDFromRaw(const QString& raw);
QString testTitle(TestID test);
QString testSymbol(TestID test);
// One line for the test's card.
QString testSummary(TestID test);
// The paragraph shown in the test sheet.
QString testInstructions(TestID test);

enum class TestResult { notTested, passed, failed, notApplicable };

inline constexpr std::array kAllTestResults{TestResult::notTested, TestResult::passed, TestResult::failed,
                                            TestResult::notApplicable};

QString rawValue(TestResult result);
std::optional<TestResult> testResultFromRaw(const QString& raw);
// "Da provare", "Funziona", "Difetto", "Non applicabile".
QString testResultLabel(TestResult result);
RodadStatus testResultStatus(TestResult result);

struct TestEntry {
    TestID id = TestID::keyboard;
    TestResult result = TestResult::notTested;
    QString note;

    bool operator==(const TestEntry&) const = default;
};

struct FunctionalTests {
    std::vector<TestEntry> entries;

    // One untested entry per test, in catalogue order.
    FunctionalTests();

    // Failed entries in stored order.
    std::vector<TestEntry> failed() const;
    // Entries not tested yet; not applicable ones count as done.
    int pendingCount() const;
    // The first entry of that test, or a fresh untested one when the list lacks it.
    TestEntry entry(TestID test) const;
    // Replaces the result of the first entry of that test, keeping its note.
    void setResult(TestID test, TestResult result);

    bool operator==(const FunctionalTests&) const = default;
};

} // namespace rodad
