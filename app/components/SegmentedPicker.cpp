/*
 * Draws a row of labelled segments of which one can be selected, and changes the selection by
 * click or arrow key. Mouse and keyboard both end in setCurrentIndex, which checks the index,
 * repaints, tells assistive tools and emits the signal. Painting and hit testing both take their
 * geometry from segmentRect, so a click lands on the segment that is seen there. Labels are shaped
 * once at construction, and their widths drive both the size hint and the segment widths.
 */
#include "app/components/SegmentedPicker.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/SegmentedPickerAccessible.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rodad {

namespace {
// Gap between the track's edge and the segments. The track's radius is kRadius + kInset, so its
// corners run parallel to those of the selected segment.
constexpr double kInset = 2;
constexpr double kRadius = 6;
// Room on each side of a label, in the size asked for and at the least before the
// segments take their labels' widths.
constexpr double kLabelPadding = 12;
constexpr double kLeastLabelPadding = 8;

QFont segmentFont()
{
    return systemFont(stylePoints(TextStyle::callout), QFont::Medium);
}
} // namespace

SegmentedPicker::SegmentedPicker(const QString& title, const QStringList& options, QWidget* parent)
    : QWidget(parent), m_options(options)
{
    // One block per option in the same order, so an index into m_options is also valid for
    // m_labels.
    for (const QString& option : options)
        m_labels.push_back(std::make_unique<TextBlock>(option, segmentFont(), false));
    // A function-local static runs its initialiser once, so the accessibility factory is installed
    // with the first picker and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(segmentedPickerAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setAccessibleName(title);
    // Focus comes by Tab only; a click selects a segment without taking focus from another field.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedPicker::setCurrentIndex(int index)
{
    // Out-of-range and unchanged indexes are dropped silently, so callers may pass an index
    // without checking it and the signal fires only on a real change.
    if (index < 0 || index >= m_options.size() || index == m_current)
        return;
    const int previous = m_current;
    // Stored before the announcement and the signal, so that whoever reacts to them already finds
    // the new index.
    m_current = index;
    update();
    announceCheckedSegment(*this, previous, index);
    emit currentIndexChanged(index);
}

QSize SegmentedPicker::sizeHint() const
{
    // Computed on first use and kept, as the labels are not rebuilt here. Three options with a
    // widest label of 50 need 3 × (50 + 24) + 4 = 226 points.
    if (!m_hint.isValid()) {
        double widest = 0;
        for (const auto& label : m_labels)
            widest = std::max(widest, label->naturalWidth());
        const double width = m_options.size() * (widest + 2 * kLabelPadding) + 2 * kInset;
        m_hint = QSize(static_cast<int>(std::ceil(width)),
                       static_cast<int>(std::ceil(QFontMetricsF(segmentFont()).height() + 10)));
    }
    return m_hint;
}

QRectF SegmentedPicker::segmentRect(int index) const
{
    const QRectF inner = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    const auto count = static_cast<double>(m_options.size());
    double widest = 0;
    double labels = 0;
    for (const auto& label : m_labels) {
        widest = std::max(widest, label->naturalWidth());
        labels += label->naturalWidth();
    }
    // Equal shares are used as long as the widest label keeps 8 points on each side. Testing for
    // no labels first avoids a division by a zero count.
    if (m_labels.empty() || inner.width() / count >= widest + 2 * kLeastLabelPadding) {
        const double width = m_labels.empty() ? inner.width() : inner.width() / count;
        return {inner.left() + index * width, inner.top(), width, inner.height()};
    }
    // Too narrow for equal shares: the room left beside the labels is shared equally, so
    // a long label keeps as much space from its dividers as a short one.
    const double room = std::max(0.0, (inner.width() - labels) / count);
    // With labels 80, 30 and 40 wide and 200 inside, an equal share of 66.7 is less than the 96
    // needed. The room is (200 - 150) / 3 = 16.7, so the segments become 96.7, 46.7 and 56.7 wide
    // and together fill the 200.
    double left = inner.left();
    for (int before = 0; before < index; ++before)
        left += m_labels[std::size_t(before)]->naturalWidth() + room;
    return {left, inner.top(), m_labels[std::size_t(index)]->naturalWidth() + room, inner.height()};
}

int SegmentedPicker::segmentAt(const QPoint& point) const
{
    // Neighbours share an edge and QRectF::contains includes edges, so a point exactly on a
    // divider belongs to the left segment. A point on the inset around the segments gives -1.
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

    // An index outside the options is allowed here and simply leaves every segment unselected.
    if (m_current >= 0 && m_current < m_options.size()) {
        QPainterPath selected;
        selected.addRoundedRect(segmentRect(m_current), kRadius, kRadius);
        painter.fillPath(selected, palette().color(QPalette::Base));
        painter.setPen(QPen(primaryColor(palette(), 0.12), 0.5));
        painter.drawPath(selected);
    }
    for (int index = 0; index < m_options.size(); ++index) {
        // Every label in the text colour: grey labels read as disabled segments.
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        drawCentred(painter, *m_labels[std::size_t(index)], segmentRect(index));
        // Hairline between two unselected neighbours.
        if (index > 0 && index != m_current && index - 1 != m_current) {
            // Each segment draws the line at its own left edge. With four segments and index 1
            // selected, only the line between 2 and 3 remains, since the selected shape has its
            // own outline.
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
    // Arrows stop at the ends: Left on index 0 asks for -1, which setCurrentIndex ignores. Other
    // keys go to QWidget, so that a parent can still handle them.
    if (event->key() == Qt::Key_Left)
        setCurrentIndex(m_current - 1);
    else if (event->key() == Qt::Key_Right)
        setCurrentIndex(m_current + 1);
    else
        QWidget::keyPressEvent(event);
}

void SegmentedPicker::focusInEvent(QFocusEvent* event)
{
    // The focus ring appears only when focus arrived by Tab or Shift+Tab. Focus that returns with
    // the window's activation has another reason and shows no ring.
    m_showFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QWidget::focusInEvent(event);
}

void SegmentedPicker::focusOutEvent(QFocusEvent* event)
{
    m_showFocus = false;
    QWidget::focusOutEvent(event);
}

} // namespace rodad
