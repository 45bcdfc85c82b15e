#pragma once

#include "app/components/StatusPillFace.h"
#include "app/components/SymbolHeading.h"
#include "engine/FunctionalTests.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLineEdit;

namespace rodad {

class CapsuleButton;
class RodadModel;
class SegmentedPicker;

// One test on the tests page, on a card: what it checks, its result as a pill and as a
// picker, a note, and the button that opens its sheet. Reads and writes the model's tests
// and follows them; the note field is updated in place, so typing keeps its focus.
// Heading and pill are painted; button, picker and note field are the only children.
// The picker goes below the button when the two do not fit side by side.
class TestCard : public QWidget {
    Q_OBJECT
public:
    // The sizes of the three controls, alike on every card: the same words in the same
    // fonts.
    struct ControlSizes {
        QSize button;
        QSize picker;
        QSize noteHint;
        QSize noteMinimum;
    };
    // What the cards of one page have in common, measured by the first card that needs
    // it: the controls' sizes and one pill per result.
    struct Common {
        std::optional<ControlSizes> controls;
        std::map<TestResult, std::shared_ptr<const StatusPillFace>> pills;
    };

    TestCard(RodadModel& model, TestID test, std::function<void()> start, QWidget* parent = nullptr,
             std::shared_ptr<Common> common = nullptr);

    TestID test() const { return m_test; }
    const SymbolHeading& heading() const { return m_heading; }
    // What the pill shows.
    RodadStatus pillStatus() const { return m_pill->status(); }
    QString pillText() const { return m_pill->text(); }
    // Where heading and pill are drawn, and the subtitle's lines there.
    QRect headingRect() const { return geometryAt(width()).heading; }
    QRect pillRect() const { return geometryAt(width()).pill; }
    QStringList shownSubtitleLines() const { return m_heading.subtitleLines(headingRect().width()); }
    CapsuleButton* startButton() const { return m_start; }
    SegmentedPicker* resultPicker() const { return m_picker; }
    QLineEdit* noteField() const { return m_note; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kPickerMaximumWidth = 420;
    static constexpr int kPadding = 18;
    static constexpr int kSpacing = 10;
    static constexpr int kGap = 12;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        QRect heading;
        QRect pill;
        QRect button;
        QRect picker;
        QRect note;
        int height;
    };
    Geometry geometryAt(int width) const;
    const ControlSizes& controlSizes() const;
    std::shared_ptr<const StatusPillFace> pillFor(TestResult result) const;
    void place();
    void describe();
    void showEntry();
    void chooseResult(int index);
    void editNote(const QString& note);

    RodadModel& m_model;
    TestID m_test;
    std::function<void()> m_startAction;
    SymbolHeading m_heading;
    std::shared_ptr<Common> m_common;
    std::shared_ptr<const StatusPillFace> m_pill;
    CapsuleButton* m_start = nullptr;
    SegmentedPicker* m_picker = nullptr;
    QLineEdit* m_note = nullptr;
};

} // namespace rodad
