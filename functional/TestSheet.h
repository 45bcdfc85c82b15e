#pragma once

#include "engine/FunctionalTests.h"

#include <QDialog>
#include <QPointer>

#include <functional>

namespace rodad {

class CapsuleButton;
class RodadModel;

// Builds the view a sheet hosts; makeTestView unless a test supplies its own.
using TestViewMaker = std::function<QWidget*(TestID test, RodadModel& model)>;

// One test in a window-modal sheet over the main window: its instructions, its own view
// and the buttons that record the result. The view is built with the sheet and deleted as
// soon as the sheet closes, however it closes, so its instruments let their devices go.
class TestSheet : public QDialog {
    Q_OBJECT
public:
    TestSheet(RodadModel& model, TestID test, QWidget* parent, const TestViewMaker& makeView);

    TestID test() const { return m_test; }
    // The hosted view; null once the sheet has closed.
    QWidget* testView() const { return m_view; }

    CapsuleButton* closeButton() const { return m_close; }
    CapsuleButton* notApplicableButton() const { return m_notApplicable; }
    CapsuleButton* failedButton() const { return m_failed; }
    CapsuleButton* passedButton() const { return m_passed; }

    // Stores the result in the model, then closes.
    void recordResult(TestResult result);
    void done(int code) override;

    static constexpr int kWidth = 800;

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildHeader();
    CapsuleButton* resultButton(const QString& text, TestResult result);
    void fitHeight();

    RodadModel& m_model;
    TestID m_test;
    QPointer<QWidget> m_view;
    CapsuleButton* m_close = nullptr;
    CapsuleButton* m_notApplicable = nullptr;
    CapsuleButton* m_failed = nullptr;
    CapsuleButton* m_passed = nullptr;
};

} // namespace rodad
