/*
 * Fills the tests page with a counter pill and one card per test, and runs a single test sheet at
 * a time. A card's start button calls openTest, which creates the sheet and holds it until its
 * finished signal clears the way for another. Counter and cards each follow testsChanged on their
 * own, so a result stored by a sheet needs no direct call to either.
 */
#include "functional/TestsView.h"

#include "app/components/StatusPill.h"
#include "engine/RodadModel.h"
#include "functional/TestCard.h"

#include <QHBoxLayout>

namespace rodad {

namespace {

struct Counter {
    QString text;
    RodadStatus status;
};

// Failed tests come first; then what is still to do; else everything is done.
Counter counter(const FunctionalTests& tests)
{
    // With 2 failed and 3 pending the pill reads "2 con difetto"; the pending ones show only once
    // no test is failed.
    if (const auto failed = tests.failed().size(); failed > 0)
        return {QString::number(failed) + QStringLiteral(" con difetto"), RodadStatus::problem};
    const int pending = tests.pendingCount();
    if (pending < 1)
        return {QStringLiteral("Tutti eseguiti"), RodadStatus::ok};
    return {QString::number(pending) + QStringLiteral(" da provare"), RodadStatus::unknown};
}

} // namespace

TestsView::TestsView(RodadModel& model, QWidget* parent, TestViewMaker makeView)
    : Page(QStringLiteral("Test funzionali"),
           QStringLiteral("Prova i componenti uno alla volta. L'esito lo confermi tu e finisce nel report."), parent),
      m_model(model), m_makeView(std::move(makeView))
{
    setObjectName(QStringLiteral("testsPage"));
    // A row of the page's own layout, not a widget of its own.
    m_counterRow = new QHBoxLayout;
    m_counterRow->setContentsMargins(0, 0, 0, 0);
    m_counterRow->setSpacing(10);
    const Counter shown = counter(model.tests());
    m_counter = new StatusPill(shown.status, shown.text, column());
    m_counter->setObjectName(QStringLiteral("counterPill"));
    m_counterRow->addWidget(m_counter, 0, Qt::AlignVCenter);
    m_counterRow->addStretch(1);
    addLayout(m_counterRow);

    // The cards' controls and pills are alike: measured once for all of them.
    const auto common = std::make_shared<TestCard::Common>();
    for (TestID test : kAllTests) {
        auto* card = new TestCard(model, test, [this, test] { openTest(test); }, column(), common);
        m_cards.push_back(card);
        addWidget(card);
    }
    connect(&model, &RodadModel::testsChanged, this, &TestsView::showCounter);
}

TestsView::~TestsView()
{
    // The sheet's parent is the window, not this page, so destroying the page would not delete it.
    // Deleting a null pointer does nothing.
    delete m_sheet.data();
}

void TestsView::openTest(TestID test)
{
    if (m_sheet)
        return;
    m_activeTest = test;
    m_sheet = new TestSheet(m_model, test, window(), m_makeView);
    // The signal is emitted inside the sheet's own done(), which still has its view to delete, so
    // the sheet is deleted later. Clearing the pointer at once lets openTest work before that
    // happens.
    connect(m_sheet, &QDialog::finished, this, [this] {
        m_activeTest.reset();
        if (m_sheet)
            m_sheet->deleteLater();
        m_sheet = nullptr;
    });
    // open() returns at once, so the rest of the closing work belongs in the finished handler
    // above.
    m_sheet->open();
}

void TestsView::showCounter()
{
    const Counter shown = counter(m_model.tests());
    if (m_counter->text() == shown.text && m_counter->status() == shown.status)
        return;
    auto* pill = new StatusPill(shown.status, shown.text, m_counter->parentWidget());
    pill->setObjectName(m_counter->objectName());
    // replaceWidget hands back the old layout item but leaves the old pill alive, so both need
    // deleting.
    delete m_counterRow->replaceWidget(m_counter, pill, Qt::FindDirectChildrenOnly);
    m_counterRow->setAlignment(pill, Qt::AlignVCenter);
    delete m_counter;
    m_counter = pill;
}

} // namespace rodad
