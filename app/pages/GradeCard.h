#pragma once

#include <QWidget>

namespace rodad {

class RodadModel;

// The grade the report will carry: badge and title of the final grade, the operator's
// override, the reasons of the proposed grade and the links to what is still missing.
// It has no frame of its own. Built from the model as it is now.
class GradeCard : public QWidget {
    Q_OBJECT
public:
    GradeCard(RodadModel& model, QWidget* parent = nullptr);
};

} // namespace rodad
