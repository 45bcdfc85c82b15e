/*
 * Builds a flat, borderless push button that looks like a link but keeps a button's signals and
 * keyboard handling.
 */
#include "report/LinkButton.h"

#include <QPushButton>

namespace rodad {

QPushButton* makeLinkButton(const QString& text, QWidget* parent)
{
    // The parent, when given, owns the button and deletes it.
    auto* link = new QPushButton(text, parent);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); }"));
    return link;
}

} // namespace rodad
