#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace rodad {

// "Vexo" over a small spaced "RODAD": the product's written mark.
class BrandWordmark final : public QWidget {
    Q_OBJECT
public:
    explicit BrandWordmark(double size, QWidget* parent = nullptr);

    double brandSize() const { return m_size; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Shared with the lockup, which paints icon and wordmark as one.
    static QSizeF measure(double size);
    static void paint(QPainter& painter, const QPointF& topLeft, double size, const QColor& colour);
    static QFont brandWordFont(double size);
    static QFont productLineFont(double size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
};

} // namespace rodad
