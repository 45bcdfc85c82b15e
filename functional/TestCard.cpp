#include "functional/TestCard.h"

#include "app/brand/BrandPalette.h"
#include "app/components/CapsuleButton.h"
#include "app/components/SegmentedPicker.h"
#include "app/components/StatusPill.h"
#include "app/components/SymbolHeading.h"
#include "app/pages/PageLabels.h"
#include "engine/RodadModel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace rodad {

namespace {

QStringList resultLabels()
{
    QStringList labels;
    for (TestResult result : kAllTestResults)
        labels << testResultLabel(result);
    return labels;
}

int resultIndex(TestResult result)
{
    return int(std::find(kAllTestResults.begin(), kAllTestResults.end(), result) - kAllTestResults.begin());
}

} // namespace

TestCard::TestCard(RodadModel& model, TestID test, std::function<void()> start, QWidget* parent)
    : Card(parent), m_model(model), m_test(test), m_startAction(std::move(start))
{
    setObjectName(rawValue(test));
    setAccessibleName(testTitle(test));
    const TestEntry entry = model.tests().entry(test);

    m_header = new QHBoxLayout;
    m_header->setSpacing(12);
    auto* heading = new SymbolHeading(testSymbol(test), testTitle(test), testSummary(test),
                                      {brandAccent(), symbolSide(styleFont(TextStyle::title2)), 32,
                                       styleFont(TextStyle::headline), styleFont(TextStyle::callout)},
                                      this);
    heading->setObjectName(QStringLiteral("testHeading"));
    m_header->addWidget(heading, 1);
    m_pill = new StatusPill(testResultStatus(entry.result), testResultLabel(entry.result), this);
    m_header->addWidget(m_pill, 0, Qt::AlignTop);
    addLayout(m_header);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    m_start = new CapsuleButton(QStringLiteral("Avvia test\u2026"), CapsuleButton::Style::bordered,
                                CapsuleButton::Size::regular, this);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_start->setAccessibleName(m_start->text());
    m_start->setAutoDefault(false);
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (m_startAction)
            m_startAction();
    });
    actions->addWidget(m_start, 0, Qt::AlignVCenter);
    m_picker = new SegmentedPicker(QStringLiteral("Esito"), resultLabels(), this);
    m_picker->setObjectName(QStringLiteral("resultPicker"));
    m_picker->setMaximumWidth(kPickerMaximumWidth);
    m_picker->setCurrentIndex(resultIndex(entry.result));
    connect(m_picker, &SegmentedPicker::currentIndexChanged, this, &TestCard::chooseResult);
    actions->addWidget(m_picker, 0, Qt::AlignVCenter);
    actions->addStretch(1);
    addLayout(actions);

    m_note = new QLineEdit(entry.note, this);
    m_note->setObjectName(QStringLiteral("noteField"));
    m_note->setAccessibleName(QStringLiteral("Nota"));
    m_note->setPlaceholderText(QStringLiteral("Nota facoltativa, comparirà nel report"));
    connect(m_note, &QLineEdit::textEdited, this, &TestCard::editNote);
    addWidget(m_note);

    connect(&model, &RodadModel::testsChanged, this, &TestCard::showEntry);
}

void TestCard::showEntry()
{
    const TestEntry entry = m_model.tests().entry(m_test);
    const int index = resultIndex(entry.result);
    if (m_picker->currentIndex() != index) {
        const QSignalBlocker quiet(m_picker);
        m_picker->setCurrentIndex(index);
    }
    if (m_note->text() != entry.note)
        m_note->setText(entry.note);
    const QString label = testResultLabel(entry.result);
    if (m_pill->text() == label)
        return;
    // The pill keeps its text and status for life; a new result gets a new pill.
    auto* pill = new StatusPill(testResultStatus(entry.result), label, this);
    delete m_header->replaceWidget(m_pill, pill, Qt::FindDirectChildrenOnly);
    m_header->setAlignment(pill, Qt::AlignTop);
    delete m_pill;
    m_pill = pill;
}

void TestCard::chooseResult(int index)
{
    if (index < 0 || index >= int(kAllTestResults.size()))
        return;
    FunctionalTests tests = m_model.tests();
    tests.setResult(m_test, kAllTestResults[std::size_t(index)]);
    m_model.setTests(tests);
    // Without an entry nothing changed: the picker goes back to what the model holds.
    showEntry();
}

void TestCard::editNote(const QString& note)
{
    FunctionalTests tests = m_model.tests();
    const auto found = std::find_if(tests.entries.begin(), tests.entries.end(),
                                    [this](const TestEntry& entry) { return entry.id == m_test; });
    // A test missing from the list has nowhere to keep a note.
    if (found == tests.entries.end()) {
        showEntry();
        return;
    }
    found->note = note;
    m_model.setTests(tests);
}

} // namespace rodad
