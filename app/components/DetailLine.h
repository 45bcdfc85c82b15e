#pragma once

#include <QString>

class QGridLayout;
class QLabel;

namespace rodad {

// A label and a selectable value as one row of a two-column grid given by the caller.
struct DetailLine {
    QLabel* label;
    QLabel* value;

    static DetailLine addTo(QGridLayout& grid, const QString& label, const QString& value);
};

} // namespace rodad
