#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace rodad {

// The rectangle of an image of that size scaled to fit the box (aspect ratio kept),
// placed at the box's leading edge or centred.
QRectF fittedRect(const QSizeF& imageSize, const QRectF& box, bool centred);

// Draws the image into the target rectangle with only as many pixels as the printed
// size needs: the PDF keeps whatever it is given, so a large photo would be stored whole.
void drawPrintImage(QPainter& painter, const QImage& image, const QRectF& target);

} // namespace rodad
