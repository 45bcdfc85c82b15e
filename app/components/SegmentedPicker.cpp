#include "app/components/SegmentedPicker.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"

#include <QFontMetricsF>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rodad {

namespace {
constexpr double kInset = 2;
constexpr double kRadius = 6;

QFont segmentFont()
{
    return systemFont(stylePoints(TextStyle::callout), QFont::Medium);
}
} // namespace

SegmentedPicker::SegmentedPicker(const QString& title, const QStringList& options, QWidget* parent)
    : QWidget(parent), m_options(options)
{
    for (const QString& option : options)
        m_labels.push_back(std::make_unique<TextBlock>(option, segmentFont(), false));
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedPicker::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_options.size() || index == m_current)
        return;
    m_current = index;
    update();
    emit currentIndexChanged(index);
}

QSize SegmentedPicker::sizeHint() const
{
    if (!m_hint.isValid()) {
        double widest = 0;
        for (const auto& label : m_labels)
            widest = std::max(widest, label->naturalWidth());
        const double width = m_options.size() * (widest + 24) + 2 * kInset;
        m_hint = QSize(static_cast<int>(std::ceil(width)),
                       static_cast<int>(std::ceil(QFontMetricsF(segmentFont()).height() + 10)));
    }
    return m_hint;
}

QRectF SegmentedPicker::segmentRect(int index) const
{
    const QRectF inner = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    const double width = m_options.isEmpty() ? inner.width() : inner.width() / m_options.size();
    return {inner.left() + index * width, inner.top(), width, inner.height()};
}

int SegmentedPicker::segmentAt(const QPoint& point) const
{
    for (int index = 0; index < m_options.size(); ++index) {
        if (segmentRect(index).contains(point))
            return index;
    }
    return -1;
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), kRadius + kInset, kRadius + kInset);
    painter.fillPath(track, primaryColor(palette(), 0.07));

    if (m_current >= 0 && m_current < m_options.size()) {
        QPainterPath selected;
        selected.addRoundedRect(segmentRect(m_current), kRadius, kRadius);
        painter.fillPath(selected, palette().color(QPalette::Base));
        painter.setPen(QPen(primaryColor(palette(), 0.12), 0.5));
        painter.drawPath(selected);
    }
    for (int index = 0; index < m_options.size(); ++index) {
        painter.setPen(index == m_current ? palette().color(QPalette::WindowText) : secondaryTextColor(palette()));
        drawCentred(painter, *m_labels[std::size_t(index)], segmentRect(index));
        // Hairline between two unselected neighbours.
        if (index > 0 && index != m_current && index - 1 != m_current) {
            const QRectF segment = segmentRect(index);
            painter.setPen(QPen(primaryColor(palette(), 0.15), 1));
            painter.drawLine(QPointF(segment.left(), segment.top() + 5), QPointF(segment.left(), segment.bottom() - 5));
        }
    }
    if (hasFocus() && m_showFocus) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius + 1, kRadius + 1);
    }
}

void SegmentedPicker::mousePressEvent(QMouseEvent* event)
{
    const int index = segmentAt(event->position().toPoint());
    if (index >= 0)
        setCurrentIndex(index);
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left)
        setCurrentIndex(m_current - 1);
    else if (event->key() == Qt::Key_Right)
        setCurrentIndex(m_current + 1);
    else
        QWidget::keyPressEvent(event);
}

void SegmentedPicker::focusInEvent(QFocusEvent* event)
{
    m_showFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QWidget::focusInEvent(event);
}

void SegmentedPicker::focusOutEvent(QFocusEvent* event)
{
    m_showFocus = false;
    QWidget::focusOutEvent(event);
}

} // namespace rodad
