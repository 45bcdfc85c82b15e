#pragma once

class QWidget;

namespace rodad {

// Escape and the platform's close keys (Ctrl+W) close the window, as they close the
// About panel and the test sheets, also while one of its text fields has focus.
void closeWithKeyboard(QWidget* window);

} // namespace rodad
