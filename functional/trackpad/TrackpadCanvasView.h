#pragma once

#include "functional/trackpad/TrackpadCanvasModel.h"

#include <QWidget>

namespace rodad {

// The canvas the operator sweeps: feeds the pointer, buttons, wheel and pinch of Qt into
// the canvas model and draws its grid. Covering a cell repaints that cell only.
class TrackpadCanvasView : public QWidget {
    Q_OBJECT
public:
    explicit TrackpadCanvasView(QWidget* parent = nullptr);

    const TrackpadCanvasModel& model() const { return m_model; }
    void setOnChange(TrackpadCanvasModel::Callback onChange) { m_model.setOnChange(std::move(onChange)); }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void repaintCell(std::optional<int> cell);

    TrackpadCanvasModel m_model;
};

} // namespace rodad
