#pragma once

// What assistive tools meet: text fields edited through the accessible text interfaces
// (which change the text without the key or edit signals typing gives), and windows.

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QString>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace rodad::accessibletest {

inline QString accessibleText(QAccessibleInterface* field)
{
    return field->text(QAccessible::Value);
}

// Runs the four kinds of edit an assistive tool makes on `widget`, which starts empty, and
// checks after each that the field shows the text and `stored` gives it back.
inline void expectEveryAccessibleEditStored(QWidget* widget, const std::function<QString()>& stored)
{
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(field, nullptr);
    QAccessibleEditableTextInterface* editable = field->editableTextInterface();
    ASSERT_NE(editable, nullptr) << "no editable text interface";
    ASSERT_TRUE(accessibleText(field).isEmpty());
    struct Step {
        const char* what;
        std::function<void()> edit;
        QString expected;
    };
    const Step steps[] = {
        {"insertText", [&] { editable->insertText(0, QStringLiteral("Bottega Mac")); }, QStringLiteral("Bottega Mac")},
        {"setText of the value", [&] { field->setText(QAccessible::Value, QStringLiteral("Negozio Rossi")); },
         QStringLiteral("Negozio Rossi")},
        {"replaceText", [&] { editable->replaceText(0, 7, QStringLiteral("Bottega")); },
         QStringLiteral("Bottega Rossi")},
        {"deleteText", [&] { editable->deleteText(7, 13); }, QStringLiteral("Bottega")},
        {"setText of the value to nothing", [&] { field->setText(QAccessible::Value, QString()); }, QString()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        EXPECT_EQ(accessibleText(field), step.expected);
        EXPECT_EQ(stored(), step.expected);
    }
}

// A window to assistive tools (a plain top-level widget is a "filler" to them), named
// after its title.
inline void expectAccessibleWindow(QWidget* window, const QString& title)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Window);
    EXPECT_EQ(accessible->text(QAccessible::Name), title);
}

} // namespace rodad::accessibletest
