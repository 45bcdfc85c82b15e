#pragma once

#include "engine/Records.h"

#include <QString>
#include <QWidget>

namespace rodad {

class RodadModel;

// The battery of the snapshot: capacity gauge, condition, the readings and how to read
// them. Empty without a snapshot.
class BatteryPage : public QWidget {
    Q_OBJECT
public:
    explicit BatteryPage(RodadModel& model, QWidget* parent = nullptr);

    // "31.5 °C" with a decimal point whatever the locale.
    static QString temperatureText(double celsius);

private:
    QWidget* buildPage();

    RodadModel& m_model;
};

} // namespace rodad
