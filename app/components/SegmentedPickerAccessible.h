#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace rodad {

class SegmentedPicker;

// Assistive technology sees a picker as a group named by its title with one checkable
// radio button per segment, each with a press action. Installed with the first picker.
QAccessibleInterface* segmentedPickerAccessible(const QString& className, QObject* object);
// Tells assistive technology that the checked segment changed from `previous` to `current`.
void announceCheckedSegment(SegmentedPicker& picker, int previous, int current);

} // namespace rodad
