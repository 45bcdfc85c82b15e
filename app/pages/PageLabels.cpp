/*
 * Small helpers that make labels, recolour text and lay out label/value grids for the pages.
 */
#include "app/pages/PageLabels.h"

#include "app/brand/SystemColors.h"

#include "app/components/DetailLine.h"
#include "app/components/TextLabel.h"

#include <QGridLayout>

namespace rodad {

QLabel* styledLabel(const QString& text, TextStyle style, QWidget* parent, bool wrap)
{
    return styledLabel(text, styleFont(style), parent, wrap);
}

QLabel* styledLabel(const QString& text, const QFont& font, QWidget* parent, bool wrap)
{
    auto* label = new TextLabel(text, parent, wrap);
    label->setFont(font);
    return label;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Works on a copy of the widget's palette, so the other roles keep their colours. Two roles
    // are set because labels draw with WindowText and input fields with Text.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void makeSecondary(QWidget* widget)
{
    // The secondary colour is derived from the widget's own palette, so set that palette first.
    setTextColour(widget, secondaryTextColor(widget->palette()));
}

QWidget* detailGrid(const std::vector<std::pair<QString, QString>>& lines, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    for (const auto& [label, value] : lines)
        DetailLine::addTo(*grid, label, value);
    return holder;
}

} // namespace rodad
