#pragma once

#include <QIcon>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace rodad {

// The application icon (a resource SVG), drawn sharp at any size.
void paintAppIcon(QPainter& painter, const QRectF& rect);

// The window icon: pictures of the same SVG drawn at build time, one a size, read only when
// the window system asks for one.
inline constexpr int kAppIconSides[] = {16, 24, 32, 48, 64, 128, 256};
QString appIconPicturePath(int side);
QIcon appIcon();

// The application icon as a fixed square.
class AppIconView final : public QWidget {
public:
    explicit AppIconView(int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rodad
