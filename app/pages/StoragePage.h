#pragma once

#include "engine/Records.h"

#include <QString>
#include <QWidget>

namespace rodad {

class RodadModel;

// The internal disk of the snapshot: space gauge, S.M.A.R.T. status, the readings and
// their limits. Empty without a snapshot.
class StoragePage : public QWidget {
    Q_OBJECT
public:
    explicit StoragePage(RodadModel& model, QWidget* parent = nullptr);

    struct Usage {
        double fraction = 0;
        QString label;
    };
    // The share of the volume in use, or "—" with an empty ring when it cannot be told.
    static Usage usage(const StorageInfo& storage);

private:
    QWidget* buildPage();

    RodadModel& m_model;
};

} // namespace rodad
