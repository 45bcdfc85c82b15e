#pragma once

class QWidget;

namespace rodad {

// A picker or spin control changes only by a deliberate act. The wheel no longer gives it
// focus (strong focus), and while it has no keyboard focus a wheel event over it goes on
// to its parents, so the page under the pointer scrolls instead of the value changing.
void takeWheelOnlyWithFocus(QWidget* control);

} // namespace rodad
