/*
 * Draws one functional test as a card and keeps it in step with the model in both directions. An
 * edit in the picker or the note field copies the model's tests, changes the copy and stores it
 * back, while showEntry brings the model's state into the widgets. geometryAt alone works out
 * positions, and child placement, painting and size hints all read from it, so they agree. Control
 * sizes and pill faces sit in a Common object that several cards may share.
 */
#include "functional/TestCard.h"

#include "app/brand/BrandPalette.h"
#include "app/components/CapsuleButton.h"
#include "app/components/Card.h"
#include "app/components/FieldEdits.h"
#include "app/components/Panel.h"
#include "app/components/PlaceholderField.h"
#include "app/components/SegmentedPicker.h"
#include "app/pages/PageLabels.h"
#include "engine/RodadModel.h"

#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace rodad {

namespace {

// The labels follow the order of kAllTestResults, so a segment's index is also the result's
// position in that array; resultIndex and chooseResult both depend on this.
QStringList resultLabels()
{
    QStringList labels;
    for (TestResult result : kAllTestResults)
        labels << testResultLabel(result);
    return labels;
}

// A result absent from the array would give the array's size, one past the last segment.
int resultIndex(TestResult result)
{
    return int(std::find(kAllTestResults.begin(), kAllTestResults.end(), result) - kAllTestResults.begin());
}

SymbolHeading::Style headingStyle()
{
    return {brandAccent(), symbolSide(styleFont(TextStyle::title2)), 32, styleFont(TextStyle::headline),
            styleFont(TextStyle::callout)};
}

// Centred in a row `height` high, as a box layout centres an item (rounding down).
int centredTop(int top, int height, int itemHeight)
{
    // Callers pass the taller control's height as the row, so the difference is never negative. A
    // 25 pixel item in a 30 pixel row at 100 starts at 102.
    return top + (height - itemHeight) / 2;
}

} // namespace

// Members are initialised in the order the header declares them: pillFor reads m_common, so
// m_common must stay declared before m_pill.
TestCard::TestCard(RodadModel& model, TestID test, std::function<void()> start, QWidget* parent,
                   std::shared_ptr<Common> common)
    : QWidget(parent), m_model(model), m_test(test), m_startAction(std::move(start)),
      m_heading(testSymbol(test), testTitle(test), testSummary(test), headingStyle()),
      m_common(common ? std::move(common) : std::make_shared<Common>()),
      m_pill(pillFor(model.tests().entry(test).result))
{
    setObjectName(rawValue(test));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const TestEntry entry = model.tests().entry(test);

    m_start = new CapsuleButton(QStringLiteral("Avvia test\u2026"), CapsuleButton::Style::bordered,
                                CapsuleButton::Size::regular, this);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_start->setAccessibleName(m_start->text());
    m_start->setAutoDefault(false);
    connect(m_start, &QPushButton::clicked, this, [this] {
        if (m_startAction)
            m_startAction();
    });
    m_picker = new SegmentedPicker(QStringLiteral("Esito"), resultLabels(), this);
    m_picker->setObjectName(QStringLiteral("resultPicker"));
    m_picker->setMaximumWidth(kPickerMaximumWidth);
    // Set before the signal is connected, so showing the stored result does not write it back to
    // the model.
    m_picker->setCurrentIndex(resultIndex(entry.result));
    connect(m_picker, &SegmentedPicker::currentIndexChanged, this, &TestCard::chooseResult);

    m_note = new PlaceholderField(entry.note, this);
    m_note->setObjectName(QStringLiteral("noteField"));
    m_note->setAccessibleName(QStringLiteral("Nota"));
    m_note->setPlaceholderText(QStringLiteral("Nota facoltativa, comparirà nel report"));
    storeEveryEdit(m_note, this, [this](const QString& note) { editNote(note); });

    describe();
    // The signal is not filtered by test, so showEntry compares before it changes the picker or
    // the pill.
    connect(&model, &RodadModel::testsChanged, this, &TestCard::showEntry);
}

// The accessible name contains the pill's text, so this must run again whenever the pill is
// replaced.
void TestCard::describe()
{
    setAccessibleName(m_heading.title() + QStringLiteral(", ") + m_pill->text());
    setAccessibleDescription(m_heading.subtitle());
}

// Measured on first use and again after changeEvent clears the cache. The reference points into
// the shared object and holds only until the next reset.
const TestCard::ControlSizes& TestCard::controlSizes() const
{
    // Measuring each picker shaped its four words again on every card.
    if (!m_common->controls) {
        // The hint ignores the maximum width set on the picker, so it is capped here: a hint of
        // 500 counts as 420.
        const QSize picker = m_picker->sizeHint();
        m_common->controls = ControlSizes{m_start->sizeHint(),
                                       {std::min(picker.width(), kPickerMaximumWidth), picker.height()},
                                       m_note->sizeHint(),
                                       m_note->minimumSizeHint()};
    }
    return *m_common->controls;
}

std::shared_ptr<const StatusPillFace> TestCard::pillFor(TestResult result) const
{
    // Looking up a new result inserts an empty pointer, and the reference lets the new face fill
    // that same slot for the other cards.
    std::shared_ptr<const StatusPillFace>& pill = m_common->pills[result];
    if (!pill)
        pill = std::make_shared<const StatusPillFace>(testResultStatus(result), testResultLabel(result));
    return pill;
}

// At width 600 the content is 564 wide. A pill 100 wide leaves the heading 564 - 12 - 100 = 452
// and starts at 482, so it ends at the right padding.
TestCard::Geometry TestCard::geometryAt(int width) const
{
    Geometry at{};
    // Below 36 pixels the two paddings exceed the card, and the content stays at zero instead of
    // turning negative.
    const int content = std::max(0, width - 2 * kPadding);
    // The heading takes the room the pill leaves; the pill keeps its size.
    const QSize pill = m_pill->size();
    const int headingWidth = std::max(0, content - kGap - pill.width());
    const int headerHeight = std::max(m_heading.height(headingWidth), pill.height());
    at.heading = QRect(kPadding, kPadding, headingWidth, headerHeight);
    at.pill = QRect(QPoint(kPadding + content - pill.width(), kPadding), pill);

    // QRect::bottom() is the last row inside the rectangle, hence the added 1: a header 40 high
    // ends at 57 and the controls start at 68.
    int top = at.heading.bottom() + 1 + kSpacing;
    const ControlSizes& controls = controlSizes();
    const QSize button = controls.button;
    const QSize picker = controls.picker;
    // A button 120 wide and a picker 420 wide need 552: they share a line at card width 600
    // (content 564) but not at 580 (content 544).
    if (button.width() + kGap + picker.width() <= content) {
        const int row = std::max(button.height(), picker.height());
        at.button = QRect(QPoint(kPadding, centredTop(top, row, button.height())), button);
        at.picker = QRect(QPoint(kPadding + button.width() + kGap, centredTop(top, row, picker.height())), picker);
        top += row;
    } else {
        // Too narrow for both on one line: the picker goes below, never past the edge.
        at.button = QRect(QPoint(kPadding, top), button);
        top += button.height() + kSpacing;
        at.picker = QRect(kPadding, top, std::min(picker.width(), content), picker.height());
        top += picker.height();
    }
    top += kSpacing;
    at.note = QRect(kPadding, top, content, controls.noteHint.height());
    at.height = at.note.bottom() + 1 + kPadding;
    return at;
}

int TestCard::heightForWidth(int width) const
{
    return geometryAt(width).height;
}

// The widest of header, control row and note sets the width, and the height is the one that width
// needs.
QSize TestCard::sizeHint() const
{
    const ControlSizes& controls = controlSizes();
    const int header = m_heading.preferredWidth() + kGap + m_pill->size().width();
    const int actions = controls.button.width() + kGap + controls.picker.width();
    const int width = 2 * kPadding + std::max({header, actions, controls.noteHint.width()});
    return {width, heightForWidth(width)};
}

QSize TestCard::minimumSizeHint() const
{
    // The heading wraps; button and picker keep their size, one below the other.
    const ControlSizes& controls = controlSizes();
    const int header = m_heading.minimumWidth() + kGap + m_pill->size().width();
    const int actions = std::max(controls.button.width(), controls.picker.width());
    const int width = 2 * kPadding + std::max({header, actions, controls.noteMinimum.width()});
    // The height is taken at the preferred width; the extra lines of a narrower card are accounted
    // for by heightForWidth.
    return {width, heightForWidth(sizeHint().width())};
}

// The positions depend on the card's width and on the pill's, so this runs after a change of
// either.
void TestCard::place()
{
    const Geometry at = geometryAt(width());
    m_start->setGeometry(at.button);
    m_picker->setGeometry(at.picker);
    m_note->setGeometry(at.note);
}

void TestCard::changeEvent(QEvent* event)
{
    // Another font or style measures the controls anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // This clears the sizes for every card sharing the object; the next one to ask measures
        // its own controls.
        m_common->controls.reset();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void TestCard::resizeEvent(QResizeEvent*)
{
    place();
}

void TestCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPanel(painter, rect(), Card::kCornerRadius, palette());
    // Computed again from the current width instead of stored, so heading and pill line up with
    // the children that place() set.
    const Geometry at = geometryAt(width());
    m_heading.paint(painter, at.heading, palette());
    m_pill->paint(painter, at.pill.topLeft());
}

void TestCard::showEntry()
{
    const TestEntry entry = m_model.tests().entry(m_test);
    const int index = resultIndex(entry.result);
    if (m_picker->currentIndex() != index) {
        // Without the blocker, the change of index would call chooseResult and store the tests
        // again.
        const QSignalBlocker quiet(m_picker);
        m_picker->setCurrentIndex(index);
    }
    // This comes before the early return below, because a note can change while the result stays
    // the same.
    showStoredText(m_note, entry.note);
    const QString label = testResultLabel(entry.result);
    if (m_pill->text() == label)
        return;
    // Read before m_pill is replaced, or there would be no old width to compare with.
    const int pillWidth = m_pill->size().width();
    m_pill = pillFor(entry.result);
    describe();
    // A wider or narrower pill leaves the heading another width.
    if (m_pill->size().width() != pillWidth) {
        // The layout is told that the height may differ, and the children are moved at once since
        // the card's own size may not change.
        updateGeometry();
        place();
    }
    // Heading and pill are painted by the card itself, so no child widget would redraw them.
    update();
}

void TestCard::chooseResult(int index)
{
    // An index outside the array, such as -1 for no selection, leaves the model untouched.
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
    // The search runs on the local copy, so the changed note reaches the model only through
    // setTests below.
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
