#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace rodad {

// Assistive technology sees a condition picker as a combo box named by the part it rates,
// its condition as the value: on Linux Qt's own combo box gives the value as the name too.
// Installed with the first picker.
QAccessibleInterface* conditionPickerAccessible(const QString& className, QObject* object);

} // namespace rodad
