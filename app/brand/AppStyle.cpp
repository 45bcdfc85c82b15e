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

namespace rodad {

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // A text field's frame is a rounded outline with a shadow line, drawn antialiased on
    // every paint; a page of note fields spent a good part of its first frame on them.
    // Drawn once small per look and cut to size. Fields inside combo and spin boxes are
    // drawn by their box.
    constexpr int kCorner = 4;
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const bool embedded = widget && widget->parentWidget()
                          && (qobject_cast<const QComboBox*>(widget->parentWidget())
                              || qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()));
    if (element != PE_PanelLineEdit || !frame || embedded || !canDrawNineSlice(*painter, option->rect, kCorner)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const double ratio = painter->device()->devicePixelRatio();
    const State look = option->state & (State_Enabled | State_HasFocus | State_ReadOnly);
    const QString key = QStringLiteral("rodad/field/%1/%2/%3/%4/%5/%6")
                            .arg(int(look))
                            .arg(frame->lineWidth)
                            .arg(option->palette.color(QPalette::Base).rgba())
                            .arg(option->palette.color(QPalette::Window).rgba())
                            .arg(option->palette.color(QPalette::Highlight).rgba())
                            .arg(ratio);
    static QHash<QString, QPixmap> pictures;
    auto found = pictures.find(key);
    if (found == pictures.end()) {
        if (pictures.size() > 32)
            pictures.clear();
        const int side = 2 * kCorner + 1;
        QPixmap picture(QSize(side, side) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter small(&picture);
        QStyleOptionFrame sample(*frame);
        sample.rect = QRect(0, 0, side, side);
        QProxyStyle::drawPrimitive(element, &sample, &small, nullptr);
        small.end();
        found = pictures.insert(key, picture);
    }
    drawNineSlice(*painter, option->rect, {*found, kCorner});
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
    case SC_ScrollBarSubLine: return {};
    case SC_ScrollBarGroove: return whole;
    default: break;
    }
    // No arrow buttons: the slider runs along the whole bar.
    const int range = bar->maximum - bar->minimum;
    int sliderLength = length;
    if (range > 0) {
        sliderLength = static_cast<int>(static_cast<qint64>(bar->pageStep) * length / (range + bar->pageStep));
        sliderLength = std::clamp(sliderLength, std::min(length, pixelMetric(PM_ScrollBarSliderMin, bar, widget)),
                                  length);
    }
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                              length - sliderLength, bar->upsideDown);
    QRect slider = horizontal ? QRect(whole.x() + start, whole.y(), sliderLength, whole.height())
                              : QRect(whole.x(), whole.y() + start, whole.width(), sliderLength);
    switch (subControl) {
    case SC_ScrollBarSlider: return slider;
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
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->maximum == bar->minimum)
        return;
    const bool active = (bar->state & State_MouseOver) || (bar->activeSubControls & SC_ScrollBarSlider);
    const QRectF slider = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget)).adjusted(2.5, 2.5, -2.5, -2.5);
    const double radius = std::min(slider.width(), slider.height()) / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath thumb;
    thumb.addRoundedRect(slider, radius, radius);
    painter->fillPath(thumb, primaryColor(bar->palette, active ? 0.5 : 0.3));
    painter->restore();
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
    if (element != CE_ToolButtonLabel || !isIconBesideText(option)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const bool enabled = button->state & State_Enabled;
    const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    const QRect area = button->rect;
    const QRect icon(area.left(), area.center().y() - button->iconSize.height() / 2 + 1, button->iconSize.width(),
                     button->iconSize.height());
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    drawItemPixmap(painter, icon, Qt::AlignCenter, button->icon.pixmap(button->iconSize, ratio, mode));
    const QRect text = area.adjusted(button->iconSize.width() + kIconTextGap, 0, 0, 0);
    drawItemText(painter, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button->palette, enabled,
                 button->text, QPalette::ButtonText);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ToolButton && isIconBesideText(option))
        result.rwidth() += kIconTextGap - 4;   // Fusion leaves 4 points
    return result;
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
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void applyAppearance(QApplication& application)
{
    QApplication::setStyle(new AppStyle);
    QPalette palette = QApplication::style()->standardPalette();
    const bool dark = isDarkAppearance(palette);
    const QColor accent = dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::Link, accent);
    application.setPalette(palette);
}

} // namespace rodad
