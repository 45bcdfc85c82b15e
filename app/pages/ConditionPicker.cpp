#include "app/pages/ConditionPicker.h"

#include "app/components/WheelGuard.h"
#include "app/pages/ConditionPickerAccessible.h"
#include "engine/CosmeticAssessment.h"

#include <QAccessible>
#include <QEvent>
#include <QHash>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace rodad {

namespace {

// Before the first picker is built: an interface made while it is being built stays cached.
QWidget* withAccessibleFactory(QWidget* parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(conditionPickerAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    return parent;
}

} // namespace

ConditionPicker::ConditionPicker(QWidget* parent) : QComboBox(withAccessibleFactory(parent))
{
    for (Condition condition : kAllConditions)
        addItem(conditionLabel(condition));
    takeWheelOnlyWithFocus(this);
}

void ConditionPicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_measured.reset();
        m_label.reset();
    }
    QComboBox::changeEvent(event);
}

std::pair<QSize, QSize> ConditionPicker::measured() const
{
    if (m_measured)
        return *m_measured;
    // Keyed by the font itself: its key string cost more than the look-up.
    static QHash<std::pair<QFont, QString>, std::pair<QSize, QSize>> known;
    const std::pair<QFont, QString> key(font(), QString::number(logicalDpiY()) + QLatin1Char('|')
                                                    + QLatin1String(style()->metaObject()->className()));
    auto found = known.constFind(key);
    if (found == known.cend())
        found = known.insert(key, {QComboBox::sizeHint(), QComboBox::minimumSizeHint()});
    m_measured = *found;
    return *m_measured;
}

// As QComboBox paints itself, but for the label.
void ConditionPicker::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!drawLabel(painter, option))
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// The style sets the label in the edit field less a point on either side, vertically
// centred, in the button text colour; a label wider than that is clipped by the style.
bool ConditionPicker::drawLabel(QPainter& painter, const QStyleOptionComboBox& option)
{
    if (option.currentText.isEmpty() || !option.currentIcon.isNull() || option.editable
        || option.direction != Qt::LeftToRight || option.currentText.isRightToLeft())
        return false;
    if (!m_label || m_label->text() != option.currentText)
        m_label = TextBlock::shared(option.currentText, font(), false);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QRect area = field.adjusted(1, 0, -1, 0);
    const double width = m_label->naturalWidth();
    const double height = m_label->height(width);
    if (width > area.width() || height > area.height())
        return false;
    painter.save();
    painter.setClipRect(field);
    painter.setPen(QPen(option.palette.brush(QPalette::ButtonText), painter.pen().widthF()));
    m_label->draw(painter, QRectF(area.left(), area.top() + (area.height() - height) / 2, area.width(), height));
    painter.restore();
    return true;
}

} // namespace rodad
