/*
 * Arranges a gauge and a pill built by the caller, with a detail grid under the pill, in the
 * card's own layout. The card becomes the Qt parent of both, so they must not be null and are
 * deleted with it.
 */
#include "app/pages/GaugeCard.h"

#include "app/components/RingGauge.h"
#include "app/components/StatusPill.h"
#include "app/pages/PageLabels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rodad {

GaugeCard::GaugeCard(RingGauge* gauge, StatusPill* pill, const std::vector<std::pair<QString, QString>>& lines,
                     QWidget* parent)
    : Card(parent), m_gauge(gauge), m_pill(pill)
{
    setObjectName(QStringLiteral("gaugeCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(28);
    gauge->setParent(this);
    row->addWidget(gauge, 0, Qt::AlignVCenter);

    // The column keeps its natural height, centred beside the gauge.
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    column->addStretch(1);
    pill->setParent(this);
    column->addWidget(pill, 0, Qt::AlignLeft);
    column->addWidget(detailGrid(lines, this));
    column->addStretch(1);
    // The column takes the width the gauge leaves.
    row->addLayout(column, 1);
    addLayout(row);
}

} // namespace rodad
