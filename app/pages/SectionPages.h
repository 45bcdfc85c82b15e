#pragma once

#include "engine/SidebarSection.h"

class QWidget;

namespace rodad {

class RodadModel;

// A new page for a section of the main window, following the model while it lives; the
// caller owns it. Nullptr for the sections whose pages live elsewhere (tests, report).
// A page's links and tiles change the model's section from inside the page, so the
// caller must retire a replaced page with deleteLater(), never delete it at once.
QWidget* makeSectionPage(SidebarSection section, RodadModel& model, QWidget* parent = nullptr);

} // namespace rodad
