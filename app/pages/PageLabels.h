#pragma once

#include "app/brand/Typography.h"
#include "app/components/Panel.h"
#include "app/components/SymbolText.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QLabel;
class QPainter;

namespace rodad {

// A label in a named text style, wrapping unless told otherwise.
QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent, bool wrap = true);
QLabel* styledLabel(const QString& text, const QFont& font, QWidget* parent, bool wrap = true);
// Text in the given colour, or in the secondary style.
void setTextColour(QWidget* widget, const QColor& colour);
void makeSecondary(QWidget* widget);

// Label/value lines in a two-column grid, 18 points between the columns and 6 between
// the rows.
QWidget* detailGrid(const std::vector<std::pair<QString, QString>>& lines, QWidget* parent);

} // namespace rodad
