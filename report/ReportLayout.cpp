/*
 * Arranges the nodes of a page tree in two passes. A parent proposes a width to each child and
 * takes back a size; drawing then hands down rectangles, and containers measure again at the
 * rectangle's width, so both passes must come to the same sizes. Stacks share out room among
 * several children, while the wrappers around a single child adjust the proposal, the reported
 * size or the rectangle and leave the rest to it. Nodes are immutable to their users, but a
 * horizontal stack remembers its last arrangement. The classes are local to this unit and are
 * reached through the factory functions at the end.
 */
#include "report/ReportLayout.h"

#include <QPainter>

#include <algorithm>

namespace rodad::layout {

namespace {

// Wider than any page: the width a child takes when nothing limits it.
constexpr double kUnbounded = 1.0e6;

// Holds what both stack directions share. A spacer is a child like the others, so it has the usual
// gap on either side in addition to its own length.
class StackNode : public Node {
public:
    // Nulls are dropped here once, so the loops of both stacks dereference their children without
    // a check, and a missing part leaves no gap behind.
    StackNode(double spacing, std::vector<NodePtr> children) : m_spacing(spacing)
    {
        std::copy_if(children.begin(), children.end(), std::back_inserter(m_children),
                     [](const NodePtr& child) { return child != nullptr; });
    }

protected:
    // One gap fewer than there are children: three children at spacing 4 give 8. The empty case is
    // caught first because size() is unsigned and 0 - 1 would wrap to a huge number.
    double gaps() const { return m_children.empty() ? 0 : m_spacing * double(m_children.size() - 1); }
    double spacerMinimum() const
    {
        double sum = 0;
        for (const NodePtr& child : m_children)
            sum += child->isSpacer() ? child->minLength() : 0;
        return sum;
    }
    int spacerCount() const
    {
        return int(std::count_if(m_children.begin(), m_children.end(),
                                 [](const NodePtr& child) { return child->isSpacer(); }));
    }

    double m_spacing;
    std::vector<NodePtr> m_children;
};

// Each child is offered the stack's full width, so the children do not compete; only spare height
// has to be shared out, and it goes to the spacers.
class VStackNode final : public StackNode {
public:
    VStackNode(double spacing, HAlign align, std::vector<NodePtr> children)
        : StackNode(spacing, std::move(children)), m_align(align)
    {
    }

    // Adds the gaps and spacer minimums to the children's heights. With spacing 4, a child of 10,
    // a spacer of at least 6 and a child of 20, that is 8 + 6 + 30 = 44.
    QSizeF measure(double width) const override
    {
        double height = gaps() + spacerMinimum();
        double widest = 0;
        for (const NodePtr& child : m_children) {
            if (child->isSpacer())
                continue;
            const QSizeF size = child->measure(width);
            height += size.height();
            widest = std::max(widest, size.width());
        }
        // The width is that of the widest child, not the proposal, so a stack of short texts stays
        // narrow unless something in it fills the width.
        return {widest, height};
    }

    // The first child that is not a spacer decides. Spacers above it count with their minimum,
    // since the final height is not known when this is asked.
    double firstBaseline(double width) const override
    {
        double top = 0;
        for (const NodePtr& child : m_children) {
            if (!child->isSpacer())
                return top + child->firstBaseline(width);
            top += child->minLength() + m_spacing;
        }
        return top;
    }

    void draw(QPainter& painter, const QRectF& rect) const override
    {
        // Height beyond the stack's own need. In a rectangle of 100 with a need of 70, two spacers
        // get 15 each on top of their minimum. Without a spacer the surplus stays empty below the
        // last child.
        const double extra = std::max(0.0, rect.height() - measure(rect.width()).height());
        const int spacers = spacerCount();
        double top = rect.top();
        for (const NodePtr& child : m_children) {
            if (child->isSpacer()) {
                // The division is reached only for a spacer, so the count is at least one here.
                top += child->minLength() + extra / spacers + m_spacing;
                continue;
            }
            const QSizeF size = child->measure(rect.width());
            // A child that came back wider than the rectangle is held to its width, which also
            // keeps the alignment offset from going negative.
            const double width = std::min(size.width(), rect.width());
            const double left = rect.left() + alignOffset(m_align, rect.width(), width);
            child->draw(painter, QRectF(left, top, width, size.height()));
            top += size.height() + m_spacing;
        }
    }

private:
    HAlign m_align;
};

// Sizes, baselines and row height are worked out together in arrange(), and measuring, the
// baseline and drawing all read that one result.
class HStackNode final : public StackNode {
public:
    HStackNode(double spacing, VAlign align, std::vector<NodePtr> children)
        : StackNode(spacing, std::move(children)), m_align(align)
    {
    }

    QSizeF measure(double width) const override
    {
        const Arrangement& arrangement = arrange(width);
        return {arrangement.width, arrangement.height};
    }

    double firstBaseline(double width) const override { return arrange(width).baseline; }

    void draw(QPainter& painter, const QRectF& rect) const override
    {
        // This refers to m_cache and holds until the stack is arranged at another width, so
        // nothing in the loop may ask this same stack for a different one.
        const Arrangement& arrangement = arrange(rect.width());
        const int spacers = spacerCount();
        // contentWidth already holds the spacers' minimum, so only the surplus is split: 200 of
        // room for 140 of content gives each of two spacers 30 more.
        const double extra = spacers > 0 ? std::max(0.0, rect.width() - arrangement.contentWidth) / spacers : 0;
        double left = rect.left();
        for (size_t i = 0; i < m_children.size(); ++i) {
            const NodePtr& child = m_children[i];
            if (child->isSpacer()) {
                left += child->minLength() + extra + m_spacing;
                continue;
            }
            const QSizeF size = arrangement.sizes[i];
            double top = rect.top();
            // With baseline alignment each child is lowered by the difference to the deepest
            // baseline: next to one at 12, a child whose baseline is at 8 starts 4 lower. Top
            // alignment needs no shift.
            if (m_align == VAlign::center)
                top += (rect.height() - size.height()) / 2;
            else if (m_align == VAlign::firstBaseline)
                top += arrangement.baseline - arrangement.baselines[i];
            // The child gets the width it reported, not the share it was offered, so it has to lay
            // itself out the same way at that narrower width.
            child->draw(painter, QRectF(left, top, size.width(), size.height()));
            left += size.width() + m_spacing;
        }
    }

private:
    struct Arrangement {
        // Matches no width of zero or more, so the first such request is computed.
        double proposal = -1;
        // Indexed like m_children, as are the baselines; the entries of spacers stay zero.
        std::vector<QSizeF> sizes;
        std::vector<double> baselines;
        double contentWidth = 0;  // children, gaps and the spacers' minimum
        double width = 0;
        double height = 0;
        double baseline = 0;
    };

    const Arrangement& arrange(double width) const
    {
        // Exact comparison is enough: a width that differs by rounding merely costs a new
        // arrangement.
        if (m_cache.proposal == width)
            return m_cache;
        Arrangement result;
        result.proposal = width;
        result.sizes.assign(m_children.size(), QSizeF());
        result.baselines.assign(m_children.size(), 0.0);
        // Room for the children that are not spacers. It can be negative in a narrow stack; the
        // proposals below are clamped for that reason.
        double remaining = width - gaps() - spacerMinimum();

        std::vector<size_t> order;
        for (size_t i = 0; i < m_children.size(); ++i) {
            if (!m_children[i]->isSpacer())
                order.push_back(i);
        }
        // Sorting puts equal priorities next to each other, which the search for the end of each
        // group relies on. Being stable, it keeps ties in reading order.
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return m_children[a]->priority > m_children[b]->priority;
        });
        // Children of equal priority share the room; the narrowest go first so that
        // what they leave goes to the wider ones.
        for (auto group = order.begin(); group != order.end();) {
            const int groupPriority = m_children[*group]->priority;
            const auto groupEnd = std::find_if(group, order.end(), [&](size_t i) {
                return m_children[i]->priority != groupPriority;
            });
            std::vector<size_t> members(group, groupEnd);
            // A single child gets all that remains, so its ideal width need not be measured.
            if (members.size() > 1) {
                std::vector<double> ideal(m_children.size(), 0.0);
                // A child that fills its proposal answers with the whole unbounded width here and
                // therefore goes last in its group.
                for (size_t i : members)
                    ideal[i] = m_children[i]->measure(kUnbounded).width();
                std::stable_sort(members.begin(), members.end(),
                                 [&](size_t a, size_t b) { return ideal[a] < ideal[b]; });
            }
            size_t left = members.size();
            for (size_t i : members) {
                // Each child is offered an equal share of what is left. With 100 of room and ideal
                // widths of 20 and 150, the first is offered 50 and takes 20, and the second is
                // then offered all 80. A child that cannot shrink may use up more than its share,
                // and the clamp turns a negative rest into 0.
                const double proposal = std::max(0.0, remaining / double(left--));
                result.sizes[i] = m_children[i]->measure(proposal);
                remaining -= result.sizes[i].width();
            }
            group = groupEnd;
        }

        // With baseline alignment the row can be taller than its tallest child. Two children 20
        // high with baselines at 15 and 8 need 15 above and 12 below, so 27.
        double above = 0;
        double below = 0;
        double tallest = 0;
        result.contentWidth = gaps() + spacerMinimum();
        for (size_t i : order) {
            const QSizeF size = result.sizes[i];
            result.contentWidth += size.width();
            tallest = std::max(tallest, size.height());
            if (m_align == VAlign::firstBaseline) {
                // Asked at the measured width, since that is the width the child is drawn at.
                result.baselines[i] = m_children[i]->firstBaseline(size.width());
                above = std::max(above, result.baselines[i]);
                below = std::max(below, size.height() - result.baselines[i]);
            }
        }
        // A spacer makes the stack claim the whole proposal; without one it is as wide as its
        // content. Content that does not fit is reported at its real width.
        result.width = spacerCount() > 0 ? std::max(width, result.contentWidth) : result.contentWidth;
        result.height = m_align == VAlign::firstBaseline ? above + below : tallest;
        result.baseline = above;
        // The order list is sorted by priority, so its front need not be the leftmost child; the
        // smallest index is.
        if (m_align != VAlign::firstBaseline && !order.empty()) {
            // The first child's baseline stands for the stack's.
            const size_t first = *std::min_element(order.begin(), order.end());
            // Repeats the shift draw() applies: a first child 10 high in a row of 30 starts 10
            // down.
            const double offset = m_align == VAlign::center ? (tallest - result.sizes[first].height()) / 2 : 0;
            result.baseline = offset + m_children[first]->firstBaseline(result.sizes[first].width());
        }
        m_cache = std::move(result);
        return m_cache;
    }

    VAlign m_align;
    // Written from const methods, so one tree must not be measured or drawn by two threads at
    // once.
    mutable Arrangement m_cache;
};

// Reports no size of its own; the stacks ask for minLength() instead and add the surplus along
// their direction. Outside a stack it takes no room.
class SpacerNode final : public Node {
public:
    explicit SpacerNode(double minLength) : m_minLength(minLength) {}
    QSizeF measure(double) const override { return {0, 0}; }
    void draw(QPainter&, const QRectF&) const override {}
    bool isSpacer() const override { return true; }
    double minLength() const override { return m_minLength; }

private:
    double m_minLength;
};

// Forwards to one child; the modifiers below change one aspect each.
class WrapperNode : public Node {
public:
    // Takes over the child's priority, so a yielding child still yields once padded or framed. The
    // child must not be null. isSpacer() is not forwarded: a wrapped spacer counts as an ordinary
    // child of size zero and no longer stretches.
    explicit WrapperNode(NodePtr child) : m_child(std::move(child)) { priority = m_child->priority; }
    QSizeF measure(double width) const override { return m_child->measure(width); }
    double firstBaseline(double width) const override { return m_child->firstBaseline(width); }
    void draw(QPainter& painter, const QRectF& rect) const override { m_child->draw(painter, rect); }

protected:
    NodePtr m_child;
};

// With 10 on the left and right, a proposal of 100 reaches the child as 80, and a child 60 wide is
// reported as 80.
class PaddingNode final : public WrapperNode {
public:
    PaddingNode(NodePtr child, const QMarginsF& margins) : WrapperNode(std::move(child)), m_margins(margins) {}

    QSizeF measure(double width) const override
    {
        const QSizeF inner = m_child->measure(innerWidth(width));
        return {inner.width() + m_margins.left() + m_margins.right(),
                inner.height() + m_margins.top() + m_margins.bottom()};
    }
    double firstBaseline(double width) const override
    {
        return m_margins.top() + m_child->firstBaseline(innerWidth(width));
    }
    void draw(QPainter& painter, const QRectF& rect) const override
    {
        m_child->draw(painter, rect.marginsRemoved(m_margins));
    }

private:
    // Margins wider than the proposal leave the child 0, never a negative width.
    double innerWidth(double width) const { return std::max(0.0, width - m_margins.left() - m_margins.right()); }
    QMarginsF m_margins;
};

// A fixed side is reported as given, whatever the child needs. Nothing is clipped, so a child
// taller than the frame reaches beyond it: centred, 30 in a frame of 20 starts 5 above the top.
class FrameNode final : public WrapperNode {
public:
    FrameNode(NodePtr child, double width, double height, HAlign h, VAlign v)
        : WrapperNode(std::move(child)), m_width(width), m_height(height), m_h(h), m_v(v)
    {
    }

    QSizeF measure(double width) const override
    {
        const QSizeF inner = m_child->measure(m_width >= 0 ? m_width : width);
        return {m_width >= 0 ? m_width : inner.width(), m_height >= 0 ? m_height : inner.height()};
    }
    double firstBaseline(double width) const override
    {
        const double frameWidth = m_width >= 0 ? m_width : width;
        // Uses the same offset as draw(), so text in a centred frame lines up with its neighbours
        // where it is really drawn.
        return topOffset(measure(width).height(), m_child->measure(frameWidth).height())
               + m_child->firstBaseline(frameWidth);
    }
    void draw(QPainter& painter, const QRectF& rect) const override
    {
        const QSizeF inner = m_child->measure(rect.width());
        const double width = std::min(inner.width(), rect.width());
        m_child->draw(painter, QRectF(rect.left() + alignOffset(m_h, rect.width(), width),
                                      rect.top() + topOffset(rect.height(), inner.height()), width,
                                      inner.height()));
    }

private:
    // Only centring moves the child down; the firstBaseline alignment acts like top here, as there
    // is no sibling to align with.
    double topOffset(double room, double height) const
    {
        return m_v == VAlign::center ? (room - height) / 2 : 0;
    }
    double m_width;
    double m_height;
    HAlign m_h;
    VAlign m_v;
};

// Limits the proposal alone. Drawing needs no limit of its own because the stacks give a child no
// more than the width it reported. A child that cannot shrink can still come back wider.
class MaxWidthNode final : public WrapperNode {
public:
    MaxWidthNode(NodePtr child, double maxWidth) : WrapperNode(std::move(child)), m_max(maxWidth) {}
    QSizeF measure(double width) const override { return m_child->measure(std::min(width, m_max)); }
    double firstBaseline(double width) const override { return m_child->firstBaseline(std::min(width, m_max)); }

private:
    double m_max;
};

// Reports the proposal as its width, so in a horizontal stack it uses up its whole share.
class FillWidthNode final : public WrapperNode {
public:
    using WrapperNode::WrapperNode;
    QSizeF measure(double width) const override { return {width, m_child->measure(width).height()}; }
    void draw(QPainter& painter, const QRectF& rect) const override
    {
        const QSizeF inner = m_child->measure(rect.width());
        // The child keeps its own width at the left edge but gets the full height, which spacers
        // inside it can use.
        m_child->draw(painter, QRectF(rect.topLeft(), QSizeF(std::min(inner.width(), rect.width()), rect.height())));
    }
};

// Paints over the rectangle it is given, so the nesting order matters: around a filling node the
// paint spans the full width, inside one only the child's own. The paint function must not be
// empty.
class BackgroundNode final : public WrapperNode {
public:
    BackgroundNode(NodePtr child, std::function<void(QPainter&, const QRectF&)> paint)
        : WrapperNode(std::move(child)), m_paint(std::move(paint))
    {
    }
    void draw(QPainter& painter, const QRectF& rect) const override
    {
        // Saving and restoring keeps the pen, brush and clip of the paint function away from the
        // child.
        painter.save();
        m_paint(painter, rect);
        painter.restore();
        m_child->draw(painter, rect);
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_paint;
};

// A leaf whose look comes entirely from the paint function. A negative width or baseline is a
// marker, resolved when asked: to the proposal, or to the bottom edge.
class ShapeNode final : public Node {
public:
    ShapeNode(double width, double height, std::function<void(QPainter&, const QRectF&)> paint, double baseline)
        : m_width(width), m_height(height), m_paint(std::move(paint)), m_baseline(baseline)
    {
    }
    QSizeF measure(double width) const override { return {m_width < 0 ? width : m_width, m_height}; }
    double firstBaseline(double) const override { return m_baseline < 0 ? m_height : m_baseline; }
    void draw(QPainter& painter, const QRectF& rect) const override
    {
        painter.save();
        m_paint(painter, rect);
        painter.restore();
    }

private:
    double m_width;
    double m_height;
    std::function<void(QPainter&, const QRectF&)> m_paint;
    double m_baseline;
};

} // namespace

// The result is negative when the content is wider than the room: 120 in 100 starts at -20 when
// trailing, -10 when centred. Callers that must stay inside limit the width first.
double alignOffset(HAlign align, double room, double width)
{
    switch (align) {
    case HAlign::leading:
        return 0;
    case HAlign::center:
        return (room - width) / 2;
    case HAlign::trailing:
        return room - width;
    }
    // Reached only by a value outside the enumeration, which is then treated as leading.
    return 0;
}

NodePtr vstack(double spacing, HAlign align, std::vector<NodePtr> children)
{
    return std::make_shared<VStackNode>(spacing, align, std::move(children));
}

NodePtr hstack(double spacing, VAlign align, std::vector<NodePtr> children)
{
    return std::make_shared<HStackNode>(spacing, align, std::move(children));
}

NodePtr spacer(double minLength)
{
    return std::make_shared<SpacerNode>(minLength);
}

NodePtr padded(NodePtr child, const QMarginsF& margins)
{
    return std::make_shared<PaddingNode>(std::move(child), margins);
}

NodePtr frame(NodePtr child, double width, double height, HAlign h, VAlign v)
{
    return std::make_shared<FrameNode>(std::move(child), width, height, h, v);
}

NodePtr maxWidth(NodePtr child, double maxWidth)
{
    return std::make_shared<MaxWidthNode>(std::move(child), maxWidth);
}

NodePtr fillWidth(NodePtr child)
{
    return std::make_shared<FillWidthNode>(std::move(child));
}

NodePtr background(NodePtr child, std::function<void(QPainter&, const QRectF&)> paint)
{
    return std::make_shared<BackgroundNode>(std::move(child), std::move(paint));
}

// Sets -1 on a wrapper of its own, because the child is const and may be shared with another place
// in the tree. Siblings at the default 0 are measured before it. The priority has to be set before
// the node is handed out as a NodePtr, which is const.
NodePtr yielding(NodePtr child)
{
    auto node = std::make_shared<WrapperNode>(std::move(child));
    node->priority = -1;
    return node;
}

NodePtr shape(double width, double height, std::function<void(QPainter&, const QRectF&)> paint,
              double baselineFromTop)
{
    return std::make_shared<ShapeNode>(width, height, std::move(paint), baselineFromTop);
}

} // namespace rodad::layout
