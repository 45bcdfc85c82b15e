/*
 * Presents a SegmentedPicker to Qt's accessibility layer as a grouping with one radio button per
 * option. The factory function answers for the picker's class name and returns the group, which
 * makes its children on first request and keeps only their registered ids. A child holds an index
 * and a guarded pointer and reads its name, rectangle and state from the picker at the moment of
 * the call, so there is no copy to keep in step. A press goes back through setCurrentIndex(), and
 * announceCheckedSegment() reports a change by asking the same group for the two children
 * concerned.
 */
#include "app/components/SegmentedPickerAccessible.h"

#include "app/components/SegmentedPicker.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace rodad {

namespace {

// One segment. It has no object of its own: the picker's interface makes it, registers
// it and deletes it with itself.
class SegmentAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SegmentAccessible(SegmentedPicker* picker, int index) : m_picker(picker), m_index(index) {}

    // The QPointer becomes null when the picker is destroyed, so a client that still holds this
    // interface gets false here and empty answers below instead of reaching a dead widget. The
    // index needs no lower check: child() of the group makes segments for indices from 0 up only.
    bool isValid() const override { return m_picker && m_index < m_picker->options().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_picker ? m_picker->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_picker); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return m_picker->options().at(m_index);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // toAlignedRect() rounds outwards, so a segment from x 33.3 to 66.7 is reported as 33 to
        // 67 and wholly covered. Accessibility rectangles are in screen coordinates, hence the
        // mapping.
        const QRect local = m_picker->segmentRect(m_index).toAlignedRect();
        return QRect(m_picker->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return QAccessible::RadioButton; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.checkable = true;
        state.checked = m_picker->currentIndex() == m_index;
        state.disabled = !m_picker->isEnabled();
        state.invisible = !m_picker->isVisible();
        // Keyboard focus belongs to the picker as a whole, so the checked segment reports it. This
        // has to agree with focusChild() of the group, which names the same segment.
        state.focused = state.checked && m_picker->hasFocus();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action interface lies at another address
        // than the object's start, and a bare `this` turned into void* would lose that offset.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid() && m_picker->isEnabled())
            m_picker->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<SegmentedPicker> m_picker;
    int m_index;
};

class PickerAccessible final : public QAccessibleWidget {
public:
    explicit PickerAccessible(SegmentedPicker* picker) : QAccessibleWidget(picker, QAccessible::Grouping) {}

    ~PickerAccessible() override
    {
        // The segments have no QObject whose destruction would clear them from Qt's registry, so
        // the group gives up each id it registered. Zero marks a segment that was never asked for.
        for (QAccessible::Id id : m_segments) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return static_cast<int>(picker()->options().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Slots stay 0 until their segment is made. With three options, a first child(1) leaves
        // {0, id, 0}; a second one finds the id and returns the same interface, so clients can
        // compare pointers.
        if (m_segments.size() < std::size_t(childCount()))
            m_segments.resize(std::size_t(childCount()), 0);
        QAccessible::Id& id = m_segments[std::size_t(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new SegmentAccessible(picker(), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches the segments made so far without making new ones. An interface that did not
        // come from child() matches none of them and gives -1.
        for (std::size_t index = 0; index < m_segments.size(); ++index) {
            if (m_segments[index] != 0 && QAccessible::accessibleInterface(m_segments[index]) == child)
                return static_cast<int>(index);
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates, while segmentAt() works in the picker's own.
        const int index = picker()->segmentAt(picker()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        return picker()->hasFocus() ? child(picker()->currentIndex()) : nullptr;
    }

private:
    // The cast holds because the constructor accepts nothing but a SegmentedPicker.
    SegmentedPicker* picker() const { return static_cast<SegmentedPicker*>(widget()); }

    // One slot per option once child() has been called; mutable because that method is const and
    // still fills it.
    mutable std::vector<QAccessible::Id> m_segments;
};

} // namespace

QAccessibleInterface* segmentedPickerAccessible(const QString& className, QObject* object)
{
    // The class name is what justifies the static_cast below. A null result tells Qt that this
    // factory does not handle the object, so that it can go on to others.
    if (className == QLatin1String(SegmentedPicker::staticMetaObject.className()) && object && object->isWidgetType())
        return new PickerAccessible(static_cast<SegmentedPicker*>(object));
    return nullptr;
}

void announceCheckedSegment(SegmentedPicker& picker, int previous, int current)
{
    // Qt drops the events itself while no assistive technology listens.
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&picker);
    if (!group)
        return;
    QAccessible::State checked;
    checked.checked = true;
    // The event names the states that changed, not their new values, so the segment losing the
    // check and the one gaining it both carry `checked`. Listeners read the value from state(),
    // which compares with currentIndex(): the picker must hold the new index before this is
    // called. An index out of range, such as -1, gives a null child and is passed over.
    for (int index : {previous, current}) {
        if (QAccessibleInterface* segment = group->child(index)) {
            QAccessibleStateChangeEvent event(segment, checked);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace rodad
