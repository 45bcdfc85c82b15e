#pragma once

#include "report/ReportLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A 72-dpi paint device the size of an A4 page that records what is drawn on it, in
// page coordinates: texts with their baseline and font, images with their target, and
// the bounds and colour of every other shape. Whatever the clip hides is left out of
// the bounds (a text entirely clipped away is not recorded).
class PaintRecorder final : public rodad::layout::PointMetricsDevice {
public:
    struct Text {
        QString text;
        QPointF baseline;
        double width = 0;
        QFont font;
        QColor colour;
        QRectF box;  // ascent to descent, as far as the clip lets it show
    };
    struct Image {
        QRectF target;
        QSize pixels;
    };
    struct Shape {
        QRectF bounds;
        QColor colour;  // of the brush; invalid for gradients
    };

    PaintRecorder();
    ~PaintRecorder() override;

    QPaintEngine* paintEngine() const override;

    std::vector<Text> texts;
    std::vector<Image> images;
    std::vector<Shape> shapes;

    // Texts merged into lines (same baseline, in drawing order), trimmed.
    QStringList lines() const;
    // Union of everything drawn but white fills.
    QRectF inkBounds() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<QPaintEngine> m_engine;
};
