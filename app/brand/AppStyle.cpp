/*
 * Adjusts Qt's Fusion style and speeds up its costly parts. Text field frames, combo boxes and
 * scroll bar thumbs are drawn once into a small picture, found again by a key of all that is taken
 * to affect the look, and then stretched to the size asked; where slicing is not possible the full
 * drawing runs instead. Geometry and drawing have to agree: the scroll bar's rectangles serve both
 * painting and hit tests, and the extra room for fields and tool buttons is added in the size and
 * used again in the layout. applyAppearance installs the style and its palette.
 */
#include "app/brand/AppStyle.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/NineSlice.h"
#include "app/brand/Symbols.h"
#include "app/brand/SystemColors.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QStyleOptionToolButton>

#include <cmath>
#include <functional>

namespace rodad {

// The proxy takes ownership of the Fusion style; every override here falls back to it through
// QProxyStyle.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

namespace {

// Small pictures of Fusion's own drawing, one per look and size, cut to the size asked.
// Keyed by every colour the palette holds: a palette's own cache key changes with each
// widget that resolves it, so Fusion's cache missed on every new control.
QPixmap stylePicture(const QByteArray& key, const QSize& size, double ratio, const std::function<void(QPainter&)>& draw)
{
    // The prefix keeps these keys apart from cached pictures whose keys do not start with it.
    return cachedPicture(QByteArrayLiteral("style:") + key, size, ratio, draw);
}

void addToKey(QByteArray& key, qint64 number)
{
    // The eight raw bytes give each number the same width, so 1 followed by 23 cannot form the
    // same key as 12 followed by 3.
    key.append(reinterpret_cast<const char*>(&number), sizeof number);
}

// What a picture depends on: its kind and the numbers given.
QByteArray lookKey(char kind, std::initializer_list<qint64> numbers)
{
    // The kind letter comes first, so a frame, a combo box and a scroll bar thumb with equal
    // numbers still get separate pictures.
    QByteArray key(1, kind);
    for (qint64 number : numbers)
        addToKey(key, number);
    return key;
}

// And every colour of the palette.
QByteArray lookKey(char kind, std::initializer_list<qint64> numbers, const QPalette& palette)
{
    QByteArray key = lookKey(kind, numbers);
    const auto add = [&key](qint64 number) { addToKey(key, number); };
    // The current group counts as well as the colours: with an equal palette, a disabled control
    // draws from other entries than an active one.
    add(palette.currentColorGroup());
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            add(palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba64());
    }
    return key;
}

qint64 ratioKey(const QPainter& painter)
{
    // Hundredths keep fractional scales apart in a whole number: 1.25 becomes 125 and 1.5 becomes
    // 150.
    return qRound64(painter.device()->devicePixelRatio() * 100);
}

// A field inside a combo or spin box, drawn and spaced by its box.
bool isInsideBox(const QWidget* widget)
{
    return widget && widget->parentWidget()
           && (qobject_cast<const QComboBox*>(widget->parentWidget())
               || qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()));
}

// Room between a text field's frame and its text, beyond Fusion's own two points.
constexpr int kFieldPadding = 4;

} // namespace

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // A text field's frame is a rounded outline with a shadow line, drawn antialiased on
    // every paint; a page of note fields spent a good part of its first frame on them.
    // Drawn once small per look and cut to size. Fields inside combo and spin boxes are
    // drawn by their box.
    constexpr int kCorner = 4;
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const bool embedded = isInsideBox(widget);
    if (element != PE_PanelLineEdit || !frame || embedded || !canDrawNineSlice(*painter, option->rect, kCorner)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Only these flags enter the key, so fields that differ in another one, such as
    // State_MouseOver, share a picture.
    const State look = option->state & (State_Enabled | State_HasFocus | State_ReadOnly);
    // Two corners of 4 and one pixel between them to stretch: a square of 9.
    const int side = 2 * kCorner + 1;
    const QByteArray key = lookKey('f', {qint64(look), frame->lineWidth, ratioKey(*painter)}, option->palette);
    const QPixmap picture = stylePicture(key, QSize(side, side), painter->device()->devicePixelRatio(),
                                         [&](QPainter& small) {
                                             QStyleOptionFrame sample(*frame);
                                             sample.rect = QRect(0, 0, side, side);
                                             // Goes to Fusion through the base class, not back
                                             // into this override, and without a widget because
                                             // the picture is shared by many fields.
                                             QProxyStyle::drawPrimitive(element, &sample, &small, nullptr);
                                         });
    drawNineSlice(*painter, option->rect, {picture, kCorner});
}

// A combo box's button and arrow, cut from a picture as high as the box whose middle is
// one column wide: its shading runs from top to bottom only. False where it cannot be.
bool AppStyle::drawComboBoxFrame(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    constexpr int kLeft = 6;
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    // Left to Fusion: an editable box, which also holds a text field, and a right-to-left one,
    // whose arrow is on the other side while the fixed right part assumes it here.
    if (!box || box->editable || box->direction != Qt::LeftToRight)
        return false;
    // The arrow keeps its place from the right edge whatever the width.
    const QRect arrow = QProxyStyle::subControlRect(CC_ComboBox, box, SC_ComboBoxArrow, widget);
    // Everything from the arrow to the right edge, plus two columns, is kept unstretched. With the
    // box ending at x 199 and the arrow starting at 180 that is 20 + 2 = 22, so the picture is 6 +
    // 1 + 22 = 29 wide.
    const int right = box->rect.right() - arrow.left() + 1 + 2;
    // Two or less means that the arrow lies beyond the right edge, so there is nothing to keep.
    // The null picture will do because this only asks whether the parts fit.
    if (right <= 2 || !canDrawThreeSlice(*painter, box->rect, {QPixmap(), kLeft, right}))
        return false;
    const QSize size(kLeft + 1 + right, box->rect.height());
    // The height is part of the key since the picture is never stretched downwards; the box's
    // width is not, so boxes of different widths share one.
    const QByteArray key = lookKey('c',
                                   {qint64(box->state), box->frame, qint64(box->subControls),
                                    qint64(box->activeSubControls), size.width(), size.height(), ratioKey(*painter)},
                                   box->palette);
    const QPixmap picture = stylePicture(key, size, painter->device()->devicePixelRatio(), [&](QPainter& small) {
        QStyleOptionComboBox sample(*box);
        // The copy is moved to the origin because the small picture has its own coordinates.
        sample.rect = QRect(QPoint(0, 0), size);
        QProxyStyle::drawComplexControl(CC_ComboBox, &sample, &small, widget);
    });
    drawThreeSlice(*painter, box->rect, {picture, kLeft, right});
    return true;
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: return 11;
    case PM_ScrollBarSliderMin: return 28;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                               const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect whole = bar->rect;
    const int length = horizontal ? whole.width() : whole.height();
    switch (subControl) {
    case SC_ScrollBarAddLine:
    // Empty rectangles for the two arrow buttons, so they take up no room and no click lands on
    // them.
    case SC_ScrollBarSubLine: return {};
    case SC_ScrollBarGroove: return whole;
    default: break;
    }
    // No arrow buttons: the slider runs along the whole bar.
    const int range = bar->maximum - bar->minimum;
    // With nothing to scroll the slider keeps the full length.
    int sliderLength = length;
    if (range > 0) {
        // The slider's share of the bar is the page's share of the content. For a range of 900, a
        // page of 100 and a bar of 400 it is 100 * 400 / 1000 = 40. The product is taken in 64
        // bits because it can exceed an int in long documents.
        sliderLength = static_cast<int>(static_cast<qint64>(bar->pageStep) * length / (range + bar->pageStep));
        // A range of 9900 would give 4, which is raised to 28 so that it can still be grabbed. On
        // a bar shorter than 28 the lower bound drops to the bar's length, since std::clamp needs
        // its lower bound no higher than its upper one.
        sliderLength = std::clamp(sliderLength, std::min(length, pixelMetric(PM_ScrollBarSliderMin, bar, widget)),
                                  length);
    }
    // The slider can travel only the length it does not cover: 360 in the example above, so
    // position 450 of 900 starts it at 180.
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                              length - sliderLength, bar->upsideDown);
    QRect slider = horizontal ? QRect(whole.x() + start, whole.y(), sliderLength, whole.height())
                              : QRect(whole.x(), whole.y() + start, whole.width(), sliderLength);
    switch (subControl) {
    case SC_ScrollBarSlider: return slider;
    // The two page areas and the slider meet without gap or overlap: 0 to 179, 180 to 219 and 220
    // to 399 in the example. QRect's right() is the last pixel inside, hence the + 1 below and
    // none in the width.
    case SC_ScrollBarSubPage:
        return horizontal ? QRect(whole.x(), whole.y(), start, whole.height())
                          : QRect(whole.x(), whole.y(), whole.width(), start);
    case SC_ScrollBarAddPage:
        return horizontal ? QRect(slider.right() + 1, whole.y(), whole.right() - slider.right(), whole.height())
                          : QRect(whole.x(), slider.bottom() + 1, whole.width(), whole.bottom() - slider.bottom());
    default: return {};
    }
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const
{
    // drawComboBoxFrame returns false before it has painted anything, so the box can still go the
    // full way through Fusion below.
    if (control == CC_ComboBox && drawComboBoxFrame(option, painter, widget))
        return;
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Nothing to scroll, so nothing is painted; no groove is drawn in the other case either, just
    // the thumb.
    if (bar->maximum == bar->minimum)
        return;
    const bool active = (bar->state & State_MouseOver) || (bar->activeSubControls & SC_ScrollBarSlider);
    const QColor colour = primaryColor(bar->palette, active ? 0.5 : 0.3);
    const auto drawThumb = [&colour](QPainter& target, const QRect& slider) {
        // A margin of 2.5 on each side leaves a thumb 6 thick in a bar of 11, with a radius of 3
        // that makes the ends half circles.
        const QRectF shape = QRectF(slider).adjusted(2.5, 2.5, -2.5, -2.5);
        const double radius = std::min(shape.width(), shape.height()) / 2;
        target.save();
        target.setRenderHint(QPainter::Antialiasing);
        QPainterPath thumb;
        thumb.addRoundedRect(shape, radius, radius);
        target.fillPath(thumb, colour);
        target.restore();
    };
    // A capsule: its round ends from a small picture, the straight middle stretched.
    const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int thickness = horizontal ? slider.height() : slider.width();
    // Each end must hold the margin and the whole curve. For a thickness of 11 that is 2.5 + 3 =
    // 5.5, rounded up to 6, and the picture is 2 * 6 + 1 = 13 long.
    const int end = static_cast<int>(std::ceil(2.5 + (thickness - 5) / 2.0));
    const ThreeSlice shape{QPixmap(), end, end, bar->orientation};
    // At 5 or less the margins use up the whole thickness, and a thumb shorter than its two ends
    // cannot be sliced; both are drawn directly.
    if (thickness <= 5 || !canDrawThreeSlice(*painter, slider, shape)) {
        drawThumb(*painter, slider);
        return;
    }
    const QSize sample = horizontal ? QSize(2 * end + 1, thickness) : QSize(thickness, 2 * end + 1);
    // The colour keeps the hovered and the resting thumb apart, and the size tells a horizontal
    // one (13 by 11) from a vertical one (11 by 13).
    const QByteArray key = lookKey('s', {qint64(colour.rgba64()), sample.width(), sample.height(), ratioKey(*painter)});
    const QPixmap picture = stylePicture(key, sample, painter->device()->devicePixelRatio(),
                                         [&](QPainter& small) { drawThumb(small, QRect(QPoint(0, 0), sample)); });
    drawThreeSlice(*painter, slider, {picture, end, end, bar->orientation});
}

namespace {

constexpr int kIconTextGap = 6;

bool isIconBesideText(const QStyleOption* option)
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    return button && button->toolButtonStyle == Qt::ToolButtonTextBesideIcon && !button->icon.isNull()
           && !button->text.isEmpty();
}

} // namespace

void AppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    // sizeFromContents uses the same test, so the buttons laid out here are the ones that were
    // given the wider gap.
    if (element != CE_ToolButtonLabel || !isIconBesideText(option)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const bool enabled = button->state & State_Enabled;
    const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    const QRect area = button->rect;
    // center() rounds up towards the top in an even height, which the + 1 makes good: in an area
    // 30 high the centre is 14, so a 16 high icon starts at 7 and has 7 rows free above and below.
    const QRect icon(area.left(), area.center().y() - button->iconSize.height() / 2 + 1, button->iconSize.width(),
                     button->iconSize.height());
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    drawItemPixmap(painter, icon, Qt::AlignCenter, button->icon.pixmap(button->iconSize, ratio, mode));
    // With a 16 wide icon the text starts 22 points in.
    const QRect text = area.adjusted(button->iconSize.width() + kIconTextGap, 0, 0, 0);
    drawItemText(painter, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button->palette, enabled,
                 button->text, QPalette::ButtonText);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Fusion's own gap is already in the size, so only the difference of 2 is added.
    if (type == CT_ToolButton && isIconBesideText(option))
        result.rwidth() += kIconTextGap - 4;   // Fusion leaves 4 points
    // Makes up for the padding that subElementRect takes from both sides, 8 in all, so a field
    // keeps the text width Fusion planned; the two must change together.
    if (type == CT_LineEdit && !isInsideBox(widget))
        result.rwidth() += 2 * kFieldPadding;
    return result;
}

QRect AppStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    // Fusion sets the text two points from the frame: cramped beside the Mac's fields.
    if (element == SE_LineEditContents && !isInsideBox(widget))
        return rect.adjusted(kFieldPadding, 0, -kFieldPadding, 0);
    return rect;
}

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // Fusion would decode PNGs through every image plugin while the first window is built.
    const QColor ink = (option ? option->palette : QApplication::palette()).color(QPalette::ButtonText);
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return symbolIcon(QStringLiteral("chevron.right.2"), ink);
    if (icon == SP_ToolBarVerticalExtensionButton)
        return symbolIcon(QStringLiteral("chevron.down.2"), ink);
    return QProxyStyle::standardIcon(icon, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const
{
    // A left click in the bar moves the slider to that point instead of scrolling by a page.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void applyAppearance(QApplication& application)
{
    // The style comes first because the palette below is read from it; the application takes
    // ownership of the style.
    QApplication::setStyle(new AppStyle);
    QPalette palette = QApplication::style()->standardPalette();
    const bool dark = isDarkAppearance(palette);
    const QColor accent = dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
    // Without a group argument setColor sets the role for the active, inactive and disabled groups
    // alike, so the accent stays the same when a window loses focus.
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::Link, accent);
    application.setPalette(palette);
}

} // namespace rodad
