#pragma once

class QToolBar;

namespace rodad {

// The windows' toolbar look: fixed in place, text beside 16-point icons, and a spacer
// first, so the buttons added next sit at the trailing end where primary actions go.
void setUpTrailingToolbar(QToolBar& toolbar);

} // namespace rodad
