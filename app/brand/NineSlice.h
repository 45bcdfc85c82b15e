#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QRect>

#include <functional>

class QPainter;

namespace rodad {

// A small picture of a rounded shape, `2 * corner + 1` points square: its corners, its
// one-point middle row and column, and its centre point.
struct NineSlice {
    QPixmap picture;
    int corner = 0;
};

// Whether `rect` on this painter can be drawn from such a picture: a raster painter
// without rotation or scale, and room for both corners on each side.
bool canDrawNineSlice(const QPainter& painter, const QRect& rect, int corner);
// Draws `rect` from the picture: corners as they are, edges and centre stretched.
// Antialiasing a large rounded path costs far more than copying these pieces.
void drawNineSlice(QPainter& painter, const QRect& rect, const NineSlice& slices);

// A picture as high (or, vertical, as wide) as the shape it stands for: its `start`
// first columns, one middle column and its `end` last columns (rows, vertical). For
// shapes whose look changes across but not along the middle (a gradient, a capsule).
struct ThreeSlice {
    QPixmap picture;
    int start = 0;
    int end = 0;
    Qt::Orientation orientation = Qt::Horizontal;
};

// Whether `rect` can be drawn from such a picture on this painter: a raster painter
// without rotation or scale, and at least one middle column (row).
bool canDrawThreeSlice(const QPainter& painter, const QRect& rect, const ThreeSlice& slices);
// Draws `rect` from the picture: both ends as they are, the middle stretched.
void drawThreeSlice(QPainter& painter, const QRect& rect, const ThreeSlice& slices);

// A small picture of a look, drawn once per key (which names the look, its colours, its
// size and the pixel ratio) and kept while few such pictures are asked for.
QPixmap cachedPicture(const QByteArray& key, const QSize& size, double ratio,
                      const std::function<void(QPainter&)>& draw);

} // namespace rodad
