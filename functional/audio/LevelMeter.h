#pragma once

#include <QVariantAnimation>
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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation m_animation;
    double m_target = 0;
    double m_shown = 0;
};

} // namespace rodad
