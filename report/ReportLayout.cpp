#include "report/ReportLayout.h"

#include "report/ReportFonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace rodad::layout {

namespace {

// Wider than any page: the width a child takes when nothing limits it.
constexpr double kUnbounded = 1.0e6;
constexpr double kEpsilon = 0.01;

const QPaintDevice& pointDevice()
{
    static const PointMetricsDevice device;
    return device;
}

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
    return 0;
}

class TextNode final : public Node {
public:
    TextNode(const QString& content, const TextStyle& style, TextOptions options)
        : m_style(style), m_options(options), m_font(fontFor(style))
    {
        QString prepared = style.upperCase ? content.toUpper() : content;
        prepared.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
        prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
        prepared.replace(QLatin1Char('\r'), QChar::LineSeparator);
        m_text = prepared;
    }

    QSizeF measure(double width) const override { return laidOut(width).size; }
    double firstBaseline(double width) const override { return laidOut(width).baseline; }

    void draw(QPainter& painter, const QRectF& rect) const override
    {
        const Laid& laid = laidOut(rect.width());
        painter.save();
        if (m_style.color.isValid())
            painter.setPen(m_style.color);
        for (size_t i = 0; i < laid.lines.size(); ++i) {
            const ShownLine& shown = laid.lines[i];
            const QTextLine line = shown.layout->lineAt(shown.index);
            const double x = rect.left() + alignOffset(m_options.align, rect.width(), shown.width);
            line.draw(&painter, QPointF(x, rect.top() + shown.top - line.y()));
        }
        painter.restore();
    }

private:
    struct ShownLine {
        const QTextLayout* layout;
        int index;
        double top;
        double width;
    };
    struct Laid {
        double proposal = 0;
        std::unique_ptr<QTextLayout> body;
        std::unique_ptr<QTextLayout> cut;  // the last shown line, ended with "…"
        std::vector<ShownLine> lines;
        QSizeF size;
        double baseline = 0;
    };

    std::unique_ptr<QTextLayout> makeLayout(const QString& content) const
    {
        auto layout = std::make_unique<QTextLayout>(content, m_font, &pointDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        layout->setTextOption(option);
        return layout;
    }

    const Laid& laidOut(double width) const
    {
        // A layout made for a wider proposal is drawn as is when it fits: laying out
        // again at its own width could break lines differently by a rounding error.
        for (const auto& laid : m_cache) {
            if (laid->proposal == width
                || (laid->proposal >= width && laid->size.width() <= width + kEpsilon))
                return *laid;
        }
        if (m_cache.size() >= 4)
            m_cache.erase(m_cache.begin());
        m_cache.push_back(layOut(width));
        return *m_cache.back();
    }

    std::unique_ptr<Laid> layOut(double width) const
    {
        auto laid = std::make_unique<Laid>();
        laid->proposal = width;
        if (m_text.isEmpty())
            return laid;
        const double lineWidth = std::max(width, 1.0);
        laid->body = makeLayout(m_text);
        QTextLayout& body = *laid->body;
        double top = 0;
        double widest = 0;
        int cutStart = -1;
        body.beginLayout();
        for (int index = 0;; ++index) {
            QTextLine line = body.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, top));
            const bool last = m_options.maxLines > 0 && index == m_options.maxLines - 1;
            if (last && line.textStart() + line.textLength() < m_text.size()) {
                cutStart = line.textStart();
                break;
            }
            laid->lines.push_back({&body, index, top, line.naturalTextWidth()});
            if (index == 0)
                laid->baseline = line.ascent();
            widest = std::max(widest, line.naturalTextWidth());
            top += line.height();
            if (last)
                break;
        }
        body.endLayout();
        if (cutStart >= 0) {
            QString rest = m_text.mid(cutStart);
            const qsizetype lineEnd = rest.indexOf(QChar::LineSeparator);
            if (lineEnd >= 0)
                rest.truncate(lineEnd);
            while (!rest.isEmpty() && rest.back().isSpace())
                rest.chop(1);
            const QFontMetricsF metrics(m_font, &pointDevice());
            const QString shown =
                metrics.elidedText(rest + QChar(0x2026), Qt::ElideRight, lineWidth);
            laid->cut = makeLayout(shown);
            laid->cut->beginLayout();
            QTextLine line = laid->cut->createLine();
            line.setLineWidth(kUnbounded);
            line.setPosition(QPointF(0, 0));
            laid->cut->endLayout();
            laid->lines.push_back({laid->cut.get(), 0, top, line.naturalTextWidth()});
            if (laid->lines.size() == 1)
                laid->baseline = line.ascent();
            widest = std::max(widest, line.naturalTextWidth());
            top += line.height();
        }
        laid->size = QSizeF(std::min(widest, lineWidth), top);
        return laid;
    }

    QString m_text;
    TextStyle m_style;
    TextOptions m_options;
    QFont m_font;
    mutable std::vector<std::unique_ptr<Laid>> m_cache;
};

class StackNode : public Node {
public:
    StackNode(double spacing, std::vector<NodePtr> children) : m_spacing(spacing)
    {
        std::copy_if(children.begin(), children.end(), std::back_inserter(m_children),
                     [](const NodePtr& child) { return child != nullptr; });
    }

protected:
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

class VStackNode final : public StackNode {
public:
    VStackNode(double spacing, HAlign align, std::vector<NodePtr> children)
        : StackNode(spacing, std::move(children)), m_align(align)
    {
    }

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
        return {widest, height};
    }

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
        const double extra = std::max(0.0, rect.height() - measure(rect.width()).height());
        const int spacers = spacerCount();
        double top = rect.top();
        for (const NodePtr& child : m_children) {
            if (child->isSpacer()) {
                top += child->minLength() + extra / spacers + m_spacing;
                continue;
            }
            const QSizeF size = child->measure(rect.width());
            const double width = std::min(size.width(), rect.width());
            const double left = rect.left() + alignOffset(m_align, rect.width(), width);
            child->draw(painter, QRectF(left, top, width, size.height()));
            top += size.height() + m_spacing;
        }
    }

private:
    HAlign m_align;
};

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
        const Arrangement& arrangement = arrange(rect.width());
        const int spacers = spacerCount();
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
            if (m_align == VAlign::center)
                top += (rect.height() - size.height()) / 2;
            else if (m_align == VAlign::firstBaseline)
                top += arrangement.baseline - arrangement.baselines[i];
            child->draw(painter, QRectF(left, top, size.width(), size.height()));
            left += size.width() + m_spacing;
        }
    }

private:
    struct Arrangement {
        double proposal = -1;
        std::vector<QSizeF> sizes;
        std::vector<double> baselines;
        double contentWidth = 0;  // children, gaps and the spacers' minimum
        double width = 0;
        double height = 0;
        double baseline = 0;
    };

    const Arrangement& arrange(double width) const
    {
        if (m_cache.proposal == width)
            return m_cache;
        Arrangement result;
        result.proposal = width;
        result.sizes.assign(m_children.size(), QSizeF());
        result.baselines.assign(m_children.size(), 0.0);
        double remaining = width - gaps() - spacerMinimum();

        std::vector<size_t> order;
        for (size_t i = 0; i < m_children.size(); ++i) {
            if (!m_children[i]->isSpacer())
                order.push_back(i);
        }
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
            if (members.size() > 1) {
                std::vector<double> ideal(m_children.size(), 0.0);
                for (size_t i : members)
                    ideal[i] = m_children[i]->measure(kUnbounded).width();
                std::stable_sort(members.begin(), members.end(),
                                 [&](size_t a, size_t b) { return ideal[a] < ideal[b]; });
            }
            size_t left = members.size();
            for (size_t i : members) {
                const double proposal = std::max(0.0, remaining / double(left--));
                result.sizes[i] = m_children[i]->measure(proposal);
                remaining -= result.sizes[i].width();
            }
            group = groupEnd;
        }

        double above = 0;
        double below = 0;
        double tallest = 0;
        result.contentWidth = gaps() + spacerMinimum();
        for (size_t i : order) {
            const QSizeF size = result.sizes[i];
            result.contentWidth += size.width();
            tallest = std::max(tallest, size.height());
            if (m_align == VAlign::firstBaseline) {
                result.baselines[i] = m_children[i]->firstBaseline(size.width());
                above = std::max(above, result.baselines[i]);
                below = std::max(below, size.height() - result.baselines[i]);
            }
        }
        result.width = spacerCount() > 0 ? std::max(width, result.contentWidth) : result.contentWidth;
        result.height = m_align == VAlign::firstBaseline ? above + below : tallest;
        result.baseline = above;
        if (m_align != VAlign::firstBaseline && !order.empty()) {
            // The first child's baseline stands for the stack's.
            const size_t first = *std::min_element(order.begin(), order.end());
            const double offset = m_align == VAlign::center ? (tallest - result.sizes[first].height()) / 2 : 0;
            result.baseline = offset + m_children[first]->firstBaseline(result.sizes[first].width());
        }
        m_cache = std::move(result);
        return m_cache;
    }

    VAlign m_align;
    mutable Arrangement m_cache;
};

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
    explicit WrapperNode(NodePtr child) : m_child(std::move(child)) { priority = m_child->priority; }
    QSizeF measure(double width) const override { return m_child->measure(width); }
    double firstBaseline(double width) const override { return m_child->firstBaseline(width); }
    void draw(QPainter& painter, const QRectF& rect) const override { m_child->draw(painter, rect); }

protected:
    NodePtr m_child;
};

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
    double innerWidth(double width) const { return std::max(0.0, width - m_margins.left() - m_margins.right()); }
    QMarginsF m_margins;
};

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
    double topOffset(double room, double height) const
    {
        return m_v == VAlign::center ? (room - height) / 2 : 0;
    }
    double m_width;
    double m_height;
    HAlign m_h;
    VAlign m_v;
};

class MaxWidthNode final : public WrapperNode {
public:
    MaxWidthNode(NodePtr child, double maxWidth) : WrapperNode(std::move(child)), m_max(maxWidth) {}
    QSizeF measure(double width) const override { return m_child->measure(std::min(width, m_max)); }
    double firstBaseline(double width) const override { return m_child->firstBaseline(std::min(width, m_max)); }

private:
    double m_max;
};

class FillWidthNode final : public WrapperNode {
public:
    using WrapperNode::WrapperNode;
    QSizeF measure(double width) const override { return {width, m_child->measure(width).height()}; }
    void draw(QPainter& painter, const QRectF& rect) const override
    {
        const QSizeF inner = m_child->measure(rect.width());
        m_child->draw(painter, QRectF(rect.topLeft(), QSizeF(std::min(inner.width(), rect.width()), rect.height())));
    }
};

class BackgroundNode final : public WrapperNode {
public:
    BackgroundNode(NodePtr child, std::function<void(QPainter&, const QRectF&)> paint)
        : WrapperNode(std::move(child)), m_paint(std::move(paint))
    {
    }
    void draw(QPainter& painter, const QRectF& rect) const override
    {
        painter.save();
        m_paint(painter, rect);
        painter.restore();
        m_child->draw(painter, rect);
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_paint;
};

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

int PointMetricsDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return 1000;
    case PdmWidthMM:
    case PdmHeightMM:
        return 353;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

QFont fontFor(const TextStyle& style)
{
    ensureReportFonts();
    QFont font(style.monospaced ? reportMonospacedFamily() : reportFontFamily());
    font.setPointSizeF(style.size);
    font.setWeight(style.weight);
    // Unshaped text keeps every letter a letter: ligatures would break search and copy.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (style.tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking);
    return font;
}

NodePtr text(const QString& content, const TextStyle& style, TextOptions options)
{
    return std::make_shared<TextNode>(content, style, options);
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
