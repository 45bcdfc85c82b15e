#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace rodad {

// Symbols are named by the texts the records carry ("lock.fill", "power", …). Each
// name has a vector drawing or a single-colour SVG in :/symbols, tinted when drawn.
bool hasSymbol(const QString& name);

// Draws the symbol into rect (aspect kept, centred) in the given colour; nothing for
// an unknown name.
void paintSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour);

QPixmap symbolPixmap(const QString& name, const QSize& size, const QColor& colour, qreal devicePixelRatio = 1.0);

// An icon for actions and lists; the disabled state is drawn faded.
QIcon symbolIcon(const QString& name, const QColor& colour);

} // namespace rodad
