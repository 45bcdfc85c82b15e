/*
 * Gives assistive technology its view of a ConditionPicker: the chosen condition as value, the
 * drop-down list as only child, and actions that open or close that list. Qt calls the factory at
 * the end with a class name and an object, and it builds a PickerAccessible for a match. The
 * interface keeps no state of its own; each answer is read from the picker when asked, and a new
 * value is set through the picker's index.
 */
#include "app/pages/ConditionPickerAccessible.h"

#include "app/pages/ConditionPicker.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

namespace rodad {

namespace {

class PickerAccessible final : public QAccessibleWidget {
public:
    explicit PickerAccessible(ConditionPicker* picker) : QAccessibleWidget(picker, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return picker()->currentText();
        return QAccessibleWidget::text(kind);   // the name is the widget's accessible name
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        // findText() matches the whole label and returns -1 for an unknown one, which leaves the
        // condition as it was. Setting the index emits currentIndexChanged, so a value set here
        // reaches the row like a choice made by hand.
        const int index = picker()->findText(text);
        if (index >= 0)
            picker()->setCurrentIndex(index);
    }

    // The list it opens, as Qt's combo box offers it.
    int childCount() const override { return picker()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && picker()->view() ? QAccessible::queryAccessibleInterface(picker()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Must agree with child(): the view is index 0 and anything else, null included, is -1.
        return picker()->view() && child && child->object() == picker()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = picker()->view() && picker()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        // Both actions toggle: they close a list that is open and open one that is closed.
        if (picker()->view() && picker()->view()->isVisible())
            picker()->hidePopup();
        else
            picker()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because the constructor accepts nothing but a ConditionPicker.
    ConditionPicker* picker() const { return static_cast<ConditionPicker*>(widget()); }
};

} // namespace

QAccessibleInterface* conditionPickerAccessible(const QString& className, QObject* object)
{
    // The class name is compared before the cast, which relies on it. Null tells Qt that this
    // factory has no interface for the object, so it can go on to others.
    if (className == QLatin1String(ConditionPicker::staticMetaObject.className()) && object && object->isWidgetType())
        return new PickerAccessible(static_cast<ConditionPicker*>(object));
    return nullptr;
}

} // namespace rodad
