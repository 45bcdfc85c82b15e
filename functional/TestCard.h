#pragma once

#include "app/components/Card.h"
#include "engine/FunctionalTests.h"

#include <functional>

class QHBoxLayout;
class QLineEdit;

namespace rodad {

class CapsuleButton;
class RodadModel;
class SegmentedPicker;
class StatusPill;

// One test on the tests page: what it checks, its result as a pill and as a picker, a
// note, and the button that opens its sheet. Reads and writes the model's tests and
// follows them; the note field is updated in place, so typing keeps its focus.
class TestCard : public Card {
    Q_OBJECT
public:
    TestCard(RodadModel& model, TestID test, std::function<void()> start, QWidget* parent = nullptr);

    TestID test() const { return m_test; }
    StatusPill* pill() const { return m_pill; }
    CapsuleButton* startButton() const { return m_start; }
    SegmentedPicker* resultPicker() const { return m_picker; }
    QLineEdit* noteField() const { return m_note; }

    static constexpr int kPickerMaximumWidth = 420;

private:
    void showEntry();
    void chooseResult(int index);
    void editNote(const QString& note);

    RodadModel& m_model;
    TestID m_test;
    std::function<void()> m_startAction;
    QHBoxLayout* m_header = nullptr;
    StatusPill* m_pill = nullptr;
    CapsuleButton* m_start = nullptr;
    SegmentedPicker* m_picker = nullptr;
    QLineEdit* m_note = nullptr;
};

} // namespace rodad
