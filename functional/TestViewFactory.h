#pragma once

#include "engine/FunctionalTests.h"

class QWidget;

namespace rodad {

class RodadModel;

// A new view for the test, with fresh state every time the sheet opens; the sheet
// owns it and releases its instruments by deleting it.
QWidget* makeTestView(TestID test, RodadModel& model);

} // namespace rodad
