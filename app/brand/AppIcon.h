#pragma once

#include <QIcon>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace rodad {

// The application icon (a resource SVG), drawn sharp at any size.
void paintAppIcon(QPainter& painter, const QRectF& rect);
QIcon appIcon();

// The application icon as a fixed square.
class AppIconView final : public QWidget {
public:
    explicit AppIconView(int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rodad
