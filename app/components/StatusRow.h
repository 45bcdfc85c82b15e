#pragma once

#include "engine/Records.h"

#include <QWidget>

class QLabel;

namespace rodad {

class StatusPill;

// One reading as a row: its symbol, its title with the status pill, and the detail
// text below when there is one.
class StatusRow : public QWidget {
    Q_OBJECT
public:
    explicit StatusRow(const RodadItem& item, QWidget* parent = nullptr);

    QLabel* detailLabel() const { return m_detail; }
    StatusPill* pill() const { return m_pill; }

private:
    QLabel* m_detail = nullptr;
    StatusPill* m_pill = nullptr;
};

} // namespace rodad
