#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// A small box layout for the report pages, measured in PDF points. A tree of nodes is
// built per page, asked for its size at a proposed width and drawn into a rectangle;
// the same tree draws the file and the scaled preview.
namespace rodad::layout {

// A device of 72 dots per inch, so that one font unit is one point: text is measured
// against it whatever device it is drawn on. It cannot be painted on by itself.
class PointMetricsDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;
};

class Node;
using NodePtr = std::shared_ptr<const Node>;

class Node {
public:
    virtual ~Node() = default;

    // Size at a proposed width; only nodes that cannot shrink come back wider.
    virtual QSizeF measure(double width) const = 0;
    // Distance from the top to the first text baseline; the bottom for nodes without text.
    virtual double firstBaseline(double width) const { return measure(width).height(); }
    virtual void draw(QPainter& painter, const QRectF& rect) const = 0;

    // Flexible spaces take what is left in their stack, at least minLength.
    virtual bool isSpacer() const { return false; }
    virtual double minLength() const { return 0; }

    // In a horizontal stack, higher priorities are measured first; lower ones get the rest.
    int priority = 0;
};

enum class HAlign { leading, center, trailing };
enum class VAlign { top, center, firstBaseline };

// Where something of that width starts in a room of that width.
double alignOffset(HAlign align, double room, double width);

struct TextStyle {
    double size = 8.5;
    QFont::Weight weight = QFont::Normal;
    QColor color;            // invalid: the page's ink
    double tracking = 0;     // extra space after every character, in points
    bool monospaced = false;
    bool upperCase = false;
};

struct TextOptions {
    int maxLines = 0;        // 0: as many as needed; the last one is cut with "…"
    HAlign align = HAlign::leading;
};

// Wrapping text in one style.
NodePtr text(const QString& content, const TextStyle& style, TextOptions options = {});

// The lines the text wraps into at that width, as a text node would show them without a
// line limit; a blank line is a single space, so it keeps its height.
QStringList wrappedLines(const QString& content, const TextStyle& style, double width);

// Stacks skip null children, so optional parts can be left out in place.
NodePtr vstack(double spacing, HAlign align, std::vector<NodePtr> children);
NodePtr hstack(double spacing, VAlign align, std::vector<NodePtr> children);
NodePtr spacer(double minLength = 0);

NodePtr padded(NodePtr child, const QMarginsF& margins);
// Fixed width and/or height (negative: the child's own); the child is placed inside by
// the alignments.
NodePtr frame(NodePtr child, double width, double height, HAlign h = HAlign::leading,
              VAlign v = VAlign::top);
// At most maxWidth wide.
NodePtr maxWidth(NodePtr child, double maxWidth);
// Takes the whole proposed width; the child stays leading.
NodePtr fillWidth(NodePtr child);
// Draws behind the child over its whole rectangle.
NodePtr background(NodePtr child, std::function<void(QPainter&, const QRectF&)> paint);
// Measured after the other children of its horizontal stack.
NodePtr yielding(NodePtr child);

// A fixed-size drawing; width < 0 takes the whole proposed width. baselineFromTop < 0:
// the bottom counts as baseline.
NodePtr shape(double width, double height, std::function<void(QPainter&, const QRectF&)> paint,
              double baselineFromTop = -1);

// The font of a text style, for text measured in points.
QFont fontFor(const TextStyle& style);

} // namespace rodad::layout
