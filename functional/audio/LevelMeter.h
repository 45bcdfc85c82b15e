#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QWidget>

namespace rodad {

// A capsule track with a brand-gradient capsule as wide as the level (0…1); each change
// slides there linearly in 0.05 s.
class LevelMeter : public QWidget {
    Q_OBJECT
public:
    explicit LevelMeter(QWidget* parent = nullptr);

    void setLevel(double level);
    double level() const { return m_target; }

    QSize sizeHint() const override;

    // The width drawn now, as a share of the track: on its way from the previous level.
    double shownLevel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_frames;
    QElapsedTimer m_slide;
    double m_from = 0;
    double m_target = 0;
};

} // namespace rodad
