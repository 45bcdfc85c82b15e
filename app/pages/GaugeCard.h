#pragma once

#include "app/components/Card.h"

#include <QString>

#include <utility>
#include <vector>

namespace rodad {

class RingGauge;
class StatusPill;

// A ring gauge beside a status pill and a grid of label/value lines.
class GaugeCard : public Card {
    Q_OBJECT
public:
    GaugeCard(RingGauge* gauge, StatusPill* pill, const std::vector<std::pair<QString, QString>>& lines,
              QWidget* parent = nullptr);

    RingGauge* gauge() const { return m_gauge; }
    StatusPill* pill() const { return m_pill; }

private:
    RingGauge* m_gauge;
    StatusPill* m_pill;
};

} // namespace rodad
