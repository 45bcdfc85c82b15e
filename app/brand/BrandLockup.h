#pragma once

#include <QRectF>
#include <QWidget>

namespace rodad {

// The application icon followed by the wordmark, centred on one line.
class BrandLockup final : public QWidget {
    Q_OBJECT
public:
    explicit BrandLockup(double iconSize, QWidget* parent = nullptr);

    double iconSize() const { return m_iconSize; }
    double wordmarkSize() const { return 0.42 * m_iconSize; }
    QRectF iconRect() const;
    QRectF wordmarkRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_iconSize;
};

} // namespace rodad
