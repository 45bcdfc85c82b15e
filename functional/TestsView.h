#pragma once

#include "app/components/Page.h"

namespace rodad {

class RodadModel;

// The "tests" section of the main window: the eleven test cards and their sheet.
class TestsView : public Page {
    Q_OBJECT
public:
    explicit TestsView(RodadModel& model, QWidget* parent = nullptr);

private:
    RodadModel& m_model;
};

} // namespace rodad
