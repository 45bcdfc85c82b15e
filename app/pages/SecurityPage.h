#pragma once

#include <QWidget>

namespace rodad {

class RodadModel;

// The security settings of the snapshot, read only. Empty without a snapshot.
class SecurityPage : public QWidget {
    Q_OBJECT
public:
    explicit SecurityPage(RodadModel& model, QWidget* parent = nullptr);

private:
    QWidget* buildPage();

    RodadModel& m_model;
};

} // namespace rodad
