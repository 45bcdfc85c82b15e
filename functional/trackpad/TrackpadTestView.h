#pragma once

#include "functional/trackpad/TrackpadReport.h"

#include <QWidget>

#include <array>

class QLabel;
class QVBoxLayout;

namespace rodad {

class LinkButton;
class Rodad;
class TrackpadCanvasView;

// The trackpad test: the canvas to sweep, six check lines (area, click, secondary click,
// scroll, zoom, Force Touch) and "Ricomincia", which brings a fresh canvas.
class TrackpadTestView : public QWidget {
    Q_OBJECT
public:
    explicit TrackpadTestView(QWidget* parent = nullptr);

    const TrackpadReport& report() const { return m_report; }
    int resetToken() const { return m_resetToken; }
    TrackpadCanvasView* canvas() const { return m_canvas; }
    const std::array<Rodad*, 6>& lines() const { return m_lines; }
    LinkButton* resetButton() const { return m_reset; }
    // The grey line naming the controls this computer cannot register.
    QLabel* undetectableNote() const { return m_undetectable; }

    void reset();

private:
    void installCanvas();
    void showReport(const TrackpadReport& report);

    TrackpadReport m_report;
    int m_resetToken = 0;
    QVBoxLayout* m_column = nullptr;
    TrackpadCanvasView* m_canvas = nullptr;
    std::array<Rodad*, 6> m_lines{};
    LinkButton* m_reset = nullptr;
    QLabel* m_undetectable = nullptr;
    bool m_pinchDelivered = false;
};

// Whether the desktop session can hand a trackpad's pinch to the program: Qt's X11 (with
// XInput 2.4) and Wayland platforms pass touchpad gestures on; the others pass none. No
// pressure stage reaches the program on any.
bool pinchGesturesDelivered(const QString& platformName);

// The grey line under the checks: what this computer cannot register, for the operator
// to check by hand; empty when everything can be registered.
QString trackpadUndetectableText(bool pinchDetectable);

// "Area N%": N is the whole part of the covered share in percent.
QString trackpadAreaText(double coverage);

} // namespace rodad
