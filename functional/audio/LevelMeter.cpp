/*
 * Paints a capsule bar that glides to each new level over 50 milliseconds. The shown level is
 * computed from the elapsed time at each paint, while the timer only asks for repaints, so late or
 * missed frames do not slow the slide.
 */
#include "functional/audio/LevelMeter.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SystemColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <algorithm>

namespace rodad {

namespace {

constexpr int kHeight = 14;
constexpr int kMaxWidth = 460;
constexpr int kSlideMilliseconds = 50;
constexpr int kFrameMilliseconds = 16;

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
}

void LevelMeter::setLevel(double level)
{
    level = std::clamp(level, 0.0, 1.0);
    if (level == m_target)
        return;
    // Read before the target and the clock change, so a level arriving in mid-slide continues from
    // where the bar stands.
    m_from = shownLevel();
    m_target = level;
    m_slide.start();
    if (isVisible())
        m_frames.start(kFrameMilliseconds, this);
    update();
}

double LevelMeter::shownLevel() const
{
    // Until the first change of level the clock has never started, and there is nothing to slide
    // from.
    if (!m_slide.isValid())
        return m_target;
    // From 0.2 to 0.6, 25 milliseconds give progress 0.5 and a level of 0.4; later than 50 the
    // target holds.
    const double progress = std::min(1.0, double(m_slide.elapsed()) / kSlideMilliseconds);
    return m_from + (m_target - m_from) * progress;
}

void LevelMeter::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_frames.timerId())
        return QWidget::timerEvent(event);
    // The update below still follows the stop, so the last frame paints the full target.
    if (m_slide.elapsed() >= kSlideMilliseconds)
        m_frames.stop();
    update();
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
    const double width = track.width() * shownLevel();
    if (width <= 0)
        return;
    const QRectF bar(track.left(), track.top(), width, track.height());
    painter.fillPath(capsule(bar), brandGradient(bar));
}

} // namespace rodad
