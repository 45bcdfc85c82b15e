/*
 * Fixes the toolbar's look and then adds an expanding empty widget, owned by the toolbar; call it
 * before adding buttons, as those already there would stay in front of the spacer.
 */
#include "app/components/TrailingToolbar.h"

#include <QLayout>
#include <QToolBar>

namespace rodad {

void setUpTrailingToolbar(QToolBar& toolbar)
{
    toolbar.setMovable(false);
    toolbar.setFloatable(false);
    toolbar.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar.setIconSize(QSize(16, 16));
    toolbar.setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar.setContentsMargins(10, 2, 10, 2);
    toolbar.layout()->setSpacing(6);
    auto* spacer = new QWidget(&toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar.addWidget(spacer);
}

} // namespace rodad
