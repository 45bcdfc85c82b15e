/*
 * Lays items out in equal columns, as many as fit at the minimum width, row by row. One routine,
 * arrange, both measures and places: heightForWidth runs it without applying and keeps the last
 * answer, and setGeometry runs it to move the items. Empty items take no cell.
 */
#include "app/pages/AdaptiveGridLayout.h"

#include <QWidget>

#include <algorithm>

namespace rodad {

AdaptiveGridLayout::AdaptiveGridLayout(int minimumColumnWidth, int spacing, QWidget* parent)
    : QLayout(parent), m_minimumColumnWidth(std::max(1, minimumColumnWidth)), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

AdaptiveGridLayout::~AdaptiveGridLayout()
{
    // The layout owns its items until takeAt hands one to the caller.
    qDeleteAll(m_items);
}

int AdaptiveGridLayout::columnCount(int width) const
{
    // Adding one spacing to the width pays for the gap the last column lacks. With a minimum of
    // 200 and spacing 10, a width of 640 gives 650 / 210 = 3 columns; a narrower width than one
    // column still gives 1.
    return std::max(1, (width + m_spacing) / (m_minimumColumnWidth + m_spacing));
}

void AdaptiveGridLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* AdaptiveGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* taken = m_items.takeAt(index);
    invalidate();
    return taken;
}

int AdaptiveGridLayout::heightForWidth(int width) const
{
    if (width == m_knownWidth)
        return m_knownHeight;
    const QMargins margins = contentsMargins();
    const int inner = arrange(QRect(0, 0, width - margins.left() - margins.right(), 0), false);
    m_knownWidth = width;
    m_knownHeight = inner + margins.top() + margins.bottom();
    return m_knownHeight;
}

void AdaptiveGridLayout::invalidate()
{
    // Forgets the kept height, which depends on the items and their hints.
    m_knownWidth = -1;
    QLayout::invalidate();
}

QSize AdaptiveGridLayout::sizeHint() const
{
    const QSize minimum = minimumSize();
    return {minimum.width(), heightForWidth(minimum.width())};
}

QSize AdaptiveGridLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    return {m_minimumColumnWidth + margins.left() + margins.right(), 0};
}

void AdaptiveGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int AdaptiveGridLayout::arrange(const QRect& rect, bool apply) const
{
    QList<QLayoutItem*> shown;
    std::copy_if(m_items.begin(), m_items.end(), std::back_inserter(shown),
                 [](QLayoutItem* item) { return !item->isEmpty(); });
    if (shown.isEmpty())
        return 0;
    const int columns = columnCount(rect.width());
    const int free = std::max(0, rect.width() - (columns - 1) * m_spacing);
    // Column edges are spread so that rounding never leaves a gap at the right.
    auto left = [&](qsizetype column) {
        // For 3 columns in 640 with spacing 10, free is 620 and the edges are 0, 216 and 433, so
        // the widths are 206, 207 and 207.
        return rect.x() + static_cast<int>(column * free / columns) + static_cast<int>(column) * m_spacing;
    };
    auto width = [&](qsizetype column) { return left(column + 1) - m_spacing - left(column); };
    auto height = [&](qsizetype index) {
        QLayoutItem* item = shown[index];
        const int cell = width(index % columns);
        return item->hasHeightForWidth() ? item->heightForWidth(cell) : item->sizeHint().height();
    };
    int tallest = 0;
    // Uniform rows all take the height of the tallest item; otherwise each row finds its own.
    if (m_uniform) {
        for (qsizetype index = 0; index < shown.size(); ++index)
            tallest = std::max(tallest, height(index));
    }
    int y = rect.y();
    for (qsizetype first = 0; first < shown.size(); first += columns) {
        const qsizetype last = std::min<qsizetype>(first + columns, shown.size());
        int rowHeight = tallest;
        for (qsizetype index = first; index < last && !m_uniform; ++index)
            rowHeight = std::max(rowHeight, height(index));
        if (apply) {
            for (qsizetype index = first; index < last; ++index) {
                const qsizetype column = index - first;
                shown[index]->setGeometry(QRect(left(column), y, width(column), rowHeight));
            }
        }
        y += rowHeight + m_spacing;
    }
    // Takes off the spacing added after the last row.
    return y - m_spacing - rect.y();
}

} // namespace rodad
