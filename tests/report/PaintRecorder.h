#pragma once

#include "report/ReportLayout.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A 72-dpi paint device the size of an A4 page that records what is drawn on it, in
// page coordinates: texts with their baseline and font, images with their target, and
// the bounds of every other shape.
class PaintRecorder final : public rodad::layout::PointMetricsDevice {
public:
    struct Text {
        QString text;
        QPointF baseline;
        double width = 0;
        QFont font;
    };
    struct Image {
        QRectF target;
        QSize pixels;
    };

    PaintRecorder();
    ~PaintRecorder() override;

    QPaintEngine* paintEngine() const override;

    std::vector<Text> texts;
    std::vector<Image> images;
    std::vector<QRectF> shapes;

    // Texts merged into lines (same baseline, in drawing order), trimmed.
    QStringList lines() const;
    // Union of everything drawn.
    QRectF inkBounds() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<QPaintEngine> m_engine;
};
