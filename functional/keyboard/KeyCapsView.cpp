/*
 * Draws the on-screen keyboard and highlights the keys that KeyboardState reports as pressed.
 * forEachCap() is the single source of geometry: size, hit rectangle and painting all walk it at
 * the natural size, then apply the same scale() and origin(). A cap's place in the widget
 * therefore matches what is painted, and updateCap() can repaint one key alone.
 */
#include "functional/keyboard/KeyCapsView.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "functional/keyboard/KeyboardLayout.h"
#include "functional/keyboard/KeyboardState.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace rodad {

namespace {

constexpr double kUnit = 44;      // a letter key
constexpr double kGap = 6;        // between keys and between rows
constexpr double kKeyHeight = 36;
constexpr double kRadius = 7;

// A wide key also spans the gaps it replaces, so rows stay aligned: 2 units give 88 + 6 = 94, the
// same as two letter keys of 44 with a gap of 6 between them.
double capWidth(double units)
{
    return kUnit * units + kGap * (units - 1);
}

// Each cap's rectangle at the natural size, the keyboard's top-left corner at (0, 0).
template <typename Visit>
void forEachCap(Visit&& visit)
{
    double y = 0;
    for (const auto& row : keyboardLayout()) {
        double x = 0;
        for (const KeySpec& spec : row) {
            const double width = capWidth(spec.width);
            visit(spec, QRectF(x, y, width, kKeyHeight));
            x += width + kGap;
        }
        y += kKeyHeight + kGap;
    }
}

} // namespace

// The state is kept by reference and read on each paint, so it must outlive the view.
KeyCapsView::KeyCapsView(const KeyboardState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(QStringLiteral("Tastiera"));
}

QSizeF KeyCapsView::naturalSize()
{
    // Computed once, as the union of the caps, so the gap after the last key and the last row is
    // not counted.
    static const QSizeF size = [] {
        QRectF bounds;
        forEachCap([&](const KeySpec&, const QRectF& rect) { bounds = bounds.united(rect); });
        return bounds.size();
    }();
    return size;
}

double KeyCapsView::scale() const
{
    // Capped at 1, so a wide widget centres the keyboard instead of enlarging it; a narrow one
    // shrinks it in proportion.
    return std::clamp(width() / naturalSize().width(), 0.0, 1.0);
}

QPointF KeyCapsView::origin() const
{
    return {(width() - naturalSize().width() * scale()) / 2, 0};
}

// Converts from natural size to widget coordinates. A code with no cap gives an empty rectangle,
// which updateCap() ignores.
QRectF KeyCapsView::capRect(std::uint16_t code) const
{
    QRectF found;
    forEachCap([&](const KeySpec& spec, const QRectF& rect) {
        if (spec.code == code)
            found = rect;
    });
    if (found.isNull())
        return {};
    const double factor = scale();
    return QRectF(origin() + found.topLeft() * factor, found.size() * factor);
}

void KeyCapsView::updateCap(std::uint16_t code)
{
    const QRectF rect = capRect(code);
    // Rounded outwards and widened by a pixel, so the antialiased edges are repainted too.
    if (!rect.isEmpty())
        update(rect.toAlignedRect().adjusted(-1, -1, 1, 1));
}

int KeyCapsView::heightForWidth(int width) const
{
    // Uses the width the layout proposes, not the current one, with the same limits as scale().
    // Rounding up keeps the bottom row from being cut.
    const double factor = std::clamp(width / naturalSize().width(), 0.0, 1.0);
    return static_cast<int>(std::ceil(naturalSize().height() * factor));
}

QSize KeyCapsView::sizeHint() const
{
    return naturalSize().toSize();
}

QSize KeyCapsView::minimumSizeHint() const
{
    // Lets a layout make the view narrower than its natural size; the caps then scale down.
    return {0, 0};
}

void KeyCapsView::paintEvent(QPaintEvent* event)
{
    const double factor = scale();
    // A zero scale cannot be inverted, and the dirty area below needs the inverse.
    if (factor <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Translation comes first because origin() is in widget pixels and must not be scaled.
    painter.translate(origin());
    painter.scale(factor, factor);
    // Only the caps inside the changed area, in the keyboard's own coordinates.
    const QRectF dirty = painter.transform().inverted().mapRect(QRectF(event->rect()));
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor idleFill = primaryColor(palette(), 0.07);
    painter.setFont(systemFont(13, QFont::Medium));
    forEachCap([&](const KeySpec& spec, const QRectF& rect) {
        if (!dirty.intersects(rect))
            return;
        const bool pressed = m_state.isPressed(spec.code);
        QPainterPath shape;
        shape.addRoundedRect(rect, kRadius, kRadius);
        if (pressed)
            painter.fillPath(shape, brandGradient(rect));
        else
            painter.fillPath(shape, idleFill);
        // White goes with the gradient of a pressed cap; the palette's text colour suits the faint
        // idle fill.
        painter.setPen(pressed ? QColor(Qt::white) : primary);
        painter.drawText(rect, Qt::AlignCenter, m_state.label(spec.code, spec.label));
    });
}

} // namespace rodad
