/*
 * Drives the licence window and the acceptance sheet as a keyboard user would, on widgets that are
 * really shown. One test checks how the window presents itself to assistive tools, one that two
 * shortcuts close it from either focusable part, and one that Tab walks the sheet in its visual
 * order. The keyboard tests wait for an active window first, since they send keys to whatever
 * widget the application reports as focused.
 */
#include "app/EULAAcceptanceView.h"
#include "app/LegalTextView.h"
#include "app/LegalWindowView.h"
#include "app/components/CapsuleButton.h"
#include "app/components/SegmentedPicker.h"
#include "support/Accessibility.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

TEST(WindowKeyboard, LicenceAndPrivacyIsAWindowToAssistiveTools)
{
    LegalWindowView window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    accessibletest::expectAccessibleWindow(&window, QStringLiteral("Licenza e privacy"));
    // Still the lockup and picker above the document, filling the window.
    EXPECT_LT(window.picker()->mapTo(&window, QPoint()).y(), window.textView()->mapTo(&window, QPoint()).y());
    EXPECT_EQ(window.textView()->mapTo(&window, QPoint(0, window.textView()->height())).y(), window.height());
}

TEST(WindowKeyboard, EscapeAndCtrlWCloseLicenceAndPrivacy)
{
    LegalWindowView window;
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(key.toString().toStdString());
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (QWidget* focus : {static_cast<QWidget*>(window.textView()), static_cast<QWidget*>(window.picker())}) {
            // The same window is shown again for each of the four pairs of key and focus, because
            // the previous pass has closed it.
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            focus->setFocus(Qt::TabFocusReason);
            QTest::keySequence(QApplication::focusWidget(), key);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
        }
    }
}

TEST(WindowKeyboard, TabGoesThroughTheAcceptanceSheetInTheOrderOnScreen)
{
    // Declared before the sheet, its child, so that the sheet is destroyed first and its parent
    // does not delete it again.
    QWidget owner;
    owner.resize(800, 700);
    owner.show();
    EULAAcceptanceView sheet([] {}, &owner);
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    sheet.picker()->setFocus(Qt::TabFocusReason);

    // The starting widget plus four Tab presses gives five entries, so the last one shows the
    // focus wrapping round to the picker.
    QList<QWidget*> chain{QApplication::focusWidget()};
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget();
    }
    const QList<QWidget*> expected{sheet.picker(), sheet.textView(), sheet.declineButton(), sheet.acceptButton(),
                                   sheet.picker()};
    EXPECT_EQ(chain, expected);
    // Reading order: top to bottom, and on the button row left to right.
    const auto at = [&](QWidget* widget) { return widget->mapTo(&sheet, QPoint()); };
    EXPECT_LT(at(sheet.picker()).y(), at(sheet.textView()).y());
    EXPECT_LT(at(sheet.textView()).y(), at(sheet.declineButton()).y());
    EXPECT_EQ(at(sheet.declineButton()).y(), at(sheet.acceptButton()).y());
    EXPECT_LT(at(sheet.declineButton()).x(), at(sheet.acceptButton()).x());
    sheet.dismiss();
}

} // namespace
