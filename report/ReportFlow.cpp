/*
 * Distributes blocks over pages of a fixed height. flowOntoPages takes them in order and places
 * each one whole if it fits the room left, in parts if it can be divided, or else at the top of
 * the next page. PageFiller holds the page being filled and the height used so far; it relies on
 * the heights it is given, which are measured at the page width. finish() closes the last page and
 * hands over the pages, so it comes last.
 */
#include "report/ReportFlow.h"

#include <algorithm>

namespace rodad::layout {

namespace {

// Collects blocks onto the current page and starts the next one when asked.
class PageFiller {
public:
    PageFiller(double spacing, double height) : m_spacing(spacing), m_height(height) {}

    bool fresh() const { return m_current.empty(); }
    // The gap counts only after a first block: a page 100 high with 40 used and a spacing of 12
    // has 48 left, an untouched one all 100.
    double room() const { return m_height - m_used - (fresh() ? 0 : m_spacing); }

    void place(NodePtr node, double height)
    {
        m_used += (fresh() ? 0 : m_spacing) + height;
        m_current.push_back(std::move(node));
    }

    void nextPage()
    {
        if (fresh())
            return;
        m_pages.push_back(vstack(m_spacing, HAlign::leading, std::move(m_current)));
        // A moved-from vector has no promised content, so it is emptied explicitly before fresh()
        // reads it.
        m_current.clear();
        m_used = 0;
    }

    std::vector<NodePtr> finish()
    {
        nextPage();
        return std::move(m_pages);
    }

private:
    double m_spacing;
    double m_height;
    double m_used = 0;
    std::vector<NodePtr> m_current;
    std::vector<NodePtr> m_pages;
};

double heightOf(const NodePtr& node, double width)
{
    return node->measure(width).height();
}

// The largest end after first whose parts fit the room; first when not even one does.
// More parts are never shorter, so the answer is found by halving.
int fittingEnd(const FlowBlock& block, int first, double width, double room)
{
    int low = first;
    int high = block.partCount;
    while (low < high) {
        // Rounding up keeps the search moving: with low 3 and high 4, rounding down would test 3
        // again and again.
        const int middle = (low + high + 1) / 2;
        if (heightOf(block.parts(first, middle), width) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void placeInParts(PageFiller& filler, const FlowBlock& block, double width)
{
    const int count = block.partCount;
    int first = 0;
    while (first < count) {
        int end = fittingEnd(block, first, width, filler.room());
        if (end < count) {
            // A break keeps at least two parts on each side where it can, so no row
            // stands alone under a repeated title.
            end = std::min(end, count - 2);
            if (!filler.fresh() && end - first < 2)
                end = first;
        }
        if (end <= first) {
            if (!filler.fresh()) {
                filler.nextPage();
                continue;
            }
            // The two-part rule gives way on a fresh page, and at least one part is placed even if
            // too tall; otherwise the loop would not end.
            end = std::max(fittingEnd(block, first, width, filler.room()), first + 1);
        }
        const NodePtr part = end - first == count ? block.whole : block.parts(first, end);
        filler.place(part, heightOf(part, width));
        first = end;
        if (first < count)
            filler.nextPage();
    }
}

} // namespace

FlowBlock wholeBlock(NodePtr node)
{
    return {std::move(node), 0, {}};
}

std::vector<NodePtr> lineParts(const QString& content, const TextStyle& style, double width,
                               const QMarginsF& padding)
{
    std::vector<NodePtr> parts;
    if (content.isEmpty())
        return parts;
    const QStringList lines = wrappedLines(content, style, width);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the first line carries the top padding and only the last the bottom, so the padding
        // is not repeated between lines.
        const QMarginsF margins(padding.left(), i == 0 ? padding.top() : 0, padding.right(),
                                i == lines.size() - 1 ? padding.bottom() : 0);
        parts.push_back(padded(text(lines[i], style), margins));
    }
    return parts;
}

FlowBlock textBlock(const QString& content, const TextStyle& style, double width)
{
    std::vector<NodePtr> lines = lineParts(content, style, width);
    if (lines.empty())
        return wholeBlock(nullptr);
    // Holds its own copy of the lines, because the page flow calls it after this function has
    // returned.
    auto part = [lines](int first, int end) {
        return vstack(0, HAlign::leading, std::vector<NodePtr>(lines.begin() + first, lines.begin() + end));
    };
    const int count = int(lines.size());
    return {part(0, count), count, part};
}

NodePtr FlowContent::node() const
{
    std::vector<NodePtr> nodes;
    nodes.reserve(blocks.size());
    for (const FlowBlock& block : blocks)
        nodes.push_back(block.whole);
    return vstack(spacing, HAlign::leading, std::move(nodes));
}

std::vector<NodePtr> flowOntoPages(const FlowContent& content, double width, double height)
{
    PageFiller filler(content.spacing, height);
    for (const FlowBlock& block : content.blocks) {
        if (!block.whole)
            continue;
        const double wholeHeight = heightOf(block.whole, width);
        if (wholeHeight <= filler.room()) {
            filler.place(block.whole, wholeHeight);
            continue;
        }
        if (block.partCount >= 2 && block.parts) {
            placeInParts(filler, block, width);
            continue;
        }
        // Adds no empty page if this one is still fresh; a block taller than a page is placed all
        // the same.
        filler.nextPage();
        filler.place(block.whole, wholeHeight);
    }
    return filler.finish();
}

} // namespace rodad::layout
