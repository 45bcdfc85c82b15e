#include "functional/audio/LevelMeter.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rodad {

namespace {

constexpr int kHeight = 14;
constexpr int kMaxWidth = 460;
constexpr int kSlideMilliseconds = 50;

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const double radius = rect.height() / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setMaximumWidth(kMaxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Livello"));
    m_animation.setDuration(kSlideMilliseconds);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        update();
    });
}

void LevelMeter::setLevel(double level)
{
    level = std::clamp(level, 0.0, 1.0);
    if (level == m_target)
        return;
    m_target = level;
    m_animation.stop();
    if (!isVisible()) {
        m_shown = level;
        update();
        return;
    }
    m_animation.setStartValue(m_shown);
    m_animation.setEndValue(level);
    m_animation.start();
}

QSize LevelMeter::sizeHint() const
{
    return {kMaxWidth, kHeight};
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    painter.fillPath(capsule(track), primaryColor(palette(), 0.08));
    const double width = track.width() * m_shown;
    if (width <= 0)
        return;
    const QRectF bar(track.left(), track.top(), width, track.height());
    painter.fillPath(capsule(bar), brandGradient(bar));
}

} // namespace rodad
