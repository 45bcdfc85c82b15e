#pragma once

#include <QWidget>

namespace rodad {

class RodadModel;

// What would stop a new owner: the lock and account readings, and what the owner has to
// do before the hand-over. Empty without a snapshot.
class LocksPage : public QWidget {
    Q_OBJECT
public:
    explicit LocksPage(RodadModel& model, QWidget* parent = nullptr);

private:
    QWidget* buildPage();

    RodadModel& m_model;
};

} // namespace rodad
