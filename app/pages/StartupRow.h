#pragma once

#include "engine/Records.h"

#include <QWidget>

namespace rodad {

// One launch agent or daemon: its label, state, scope, program and a way to its file.
class StartupRow : public QWidget {
    Q_OBJECT
public:
    explicit StartupRow(const StartupItem& item, QWidget* parent = nullptr);
};

} // namespace rodad
