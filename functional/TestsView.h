#pragma once

#include "app/components/Page.h"
#include "engine/FunctionalTests.h"
#include "functional/TestSheet.h"
#include "functional/TestViewFactory.h"

#include <QPointer>

#include <optional>
#include <vector>

class QHBoxLayout;

namespace rodad {

class RodadModel;
class StatusPill;
class TestCard;

// The "tests" section of the main window: how many tests failed or wait, the eleven
// test cards, and the sheet of the one test being run (one at a time).
class TestsView : public Page {
    Q_OBJECT
public:
    explicit TestsView(RodadModel& model, QWidget* parent = nullptr, TestViewMaker makeView = makeTestView);
    // A sheet still open goes with the page.
    ~TestsView() override;

    StatusPill* counterPill() const { return m_counter; }
    const std::vector<TestCard*>& cards() const { return m_cards; }
    // The test whose sheet is shown; none without a sheet.
    std::optional<TestID> activeTest() const { return m_activeTest; }
    TestSheet* sheet() const { return m_sheet; }

    // Shows the test's sheet; nothing while another sheet is shown.
    void openTest(TestID test);

private:
    void showCounter();

    RodadModel& m_model;
    TestViewMaker m_makeView;
    QHBoxLayout* m_counterRow = nullptr;
    StatusPill* m_counter = nullptr;
    std::vector<TestCard*> m_cards;
    std::optional<TestID> m_activeTest;
    QPointer<TestSheet> m_sheet;
};

} // namespace rodad
