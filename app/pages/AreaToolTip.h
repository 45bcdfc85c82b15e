#pragma once

#include <QEvent>
#include <QHelpEvent>
#include <QRect>
#include <QString>
#include <QToolTip>
#include <QWidget>

namespace rodad {

// For a widget that paints a symbol with a tool tip of its own: answers a tool-tip
// event with the text while the pointer is over the symbol's area. True when handled.
inline bool showAreaToolTip(QWidget* widget, QEvent* event, const QRect& area, const QString& text)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    if (area.contains(help->pos()))
        QToolTip::showText(help->globalPos(), text, widget, area);
    else
        QToolTip::hideText();
    return true;
}

} // namespace rodad
