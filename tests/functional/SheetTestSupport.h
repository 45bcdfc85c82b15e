#pragma once

// Helpers for the tests page, the test sheet and the display test: a model without a
// Mac behind it and the tests page shown offscreen in a window of its own.

#include "engine/RodadModel.h"
#include "functional/TestsView.h"
#include "support/QtPrint.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace rodad::sheettest {

// Nothing is ever collected: the tests write the model themselves.
inline std::unique_ptr<RodadModel> emptyModel()
{
    return std::make_unique<RodadModel>([] { return SystemSnapshot{}; }, [] { return std::vector<AppSignature>{}; });
}

inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The tests page filling a main window of the given width.
struct ShownTestsPage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TestsView* page = nullptr;

    ShownTestsPage(RodadModel& model, TestViewMaker makeView = makeTestView, int width = 900, int height = 1400)
    {
        window->setWindowTitle(QStringLiteral("Vexo Rodad"));
        window->resize(width, height);
        page = new TestsView(model, window.get(), std::move(makeView));
        page->setGeometry(window->rect());
        window->show();
        settle();
    }
};

// Results of every test, in catalogue order.
inline std::vector<TestResult> results(const RodadModel& model)
{
    std::vector<TestResult> list;
    for (const TestEntry& entry : model.tests().entries)
        list.push_back(entry.result);
    return list;
}

inline void setResult(RodadModel& model, TestID test, TestResult result)
{
    FunctionalTests tests = model.tests();
    tests.setResult(test, result);
    model.setTests(tests);
}

} // namespace rodad::sheettest
