/*
 * Builds the blocks of the printed report as layout nodes: titled sections, rows, the grade badge
 * and status symbols. Each node() describes its block from the struct's fields, and the painting
 * itself sits in lambdas that get the painter and the rectangle later. Those lambdas therefore
 * hold copies of what they need and never point back to the struct. Text and symbols are lined up
 * through baselines, which the badge and the status symbol work out from the capital height.
 */
#include "report/PDFBlocks.h"

#include "engine/Formatting.h"
#include "report/PrintSymbols.h"
#include "report/ReportPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace rodad {

using namespace layout;

namespace {

constexpr double kRowTitleWidth = 160;
constexpr double kRowText = 8.5;
// Inter's capital height, as a share of the font size; symbols centre on it.
constexpr double kCapHeight = 0.727;

} // namespace

TextStyle printStyle(double size, QFont::Weight weight, const QColor& colour)
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = colour;
    return style;
}

NodePtr PDFSection::node() const
{
    TextStyle titleStyle = printStyle(8, QFont::Bold, printBlue());
    titleStyle.tracking = 0.8;
    titleStyle.upperCase = true;
    const NodePtr titleLine = hstack(8, VAlign::firstBaseline,
                                     {yielding(text(title, titleStyle, {1})), spacer(),
                                      tag ? text(*tag, printStyle(7, QFont::Normal, reportSecondary()), {1}) : nullptr});
    // The fill and the padding sit inside the background, so the grey box covers the padding and
    // spans the width, not just the rows.
    const NodePtr box = background(fillWidth(padded(vstack(0, HAlign::leading, content), QMarginsF(10, 4, 10, 4))),
                                   [](QPainter& painter, const QRectF& rect) {
                                       painter.setRenderHint(QPainter::Antialiasing);
                                       painter.setPen(Qt::NoPen);
                                       painter.setBrush(reportFill());
                                       painter.drawRoundedRect(rect, 6, 6);
                                   });
    return vstack(5, HAlign::leading, {titleLine, box});
}

FlowBlock PDFSection::block() const
{
    // The lambda keeps its own copy, because the block may be split after this section is gone.
    const PDFSection whole = *this;
    // Rows first up to but not including end make up one part: of five rows, (0, 3) and (3, 5)
    // give three and two. Each part goes through node() again, which is how title and tag are
    // repeated.
    return {node(), int(content.size()), [whole](int first, int end) {
                return PDFSection{whole.title, whole.tag,
                                  std::vector<NodePtr>(whole.content.begin() + first, whole.content.begin() + end)}
                    .node();
            }};
}

NodePtr PDFRow::node() const
{
    const NodePtr titleColumn = frame(text(title, printStyle(kRowText, QFont::Normal, reportSecondary()), {2}),
                                      kRowTitleWidth, -1);
    const NodePtr valueText = yielding(text(value, printStyle(kRowText, QFont::Medium), {2}));
    return padded(hstack(8, VAlign::firstBaseline,
                         {titleColumn, valueText, spacer(4), status ? statusSymbol(*status, kRowText) : nullptr}),
                  QMarginsF(0, 3, 0, 3));
}

std::vector<NodePtr> itemRows(const std::vector<RodadItem>& items)
{
    std::vector<NodePtr> rows;
    for (const RodadItem& item : items)
        rows.push_back(PDFRow{isolatedText(item.title), isolatedText(item.value), item.status}.node());
    return rows;
}

NodePtr PDFGradeBadge::node() const
{
    // Copied into locals so that the lambda captures values and not this badge, which may be a
    // temporary.
    const Grade shown = grade;
    const double edge = size;
    return shape(edge, edge, [shown, edge](QPainter& painter, const QRectF& rect) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        if (shown == Grade::blocked)
            painter.setBrush(printRed());
        else
            painter.setBrush(printBrandGradient(rect));
        // The corner radius grows with the badge: an edge of 50 gives 13.
        painter.drawRoundedRect(rect, 0.26 * edge, 0.26 * edge);
        if (shown == Grade::blocked) {
            const double side = 0.42 * edge;
            // Centred by stepping back half a side from the middle: an edge of 50 gives a lock of
            // 21, starting 10.5 left of and above the centre.
            drawLockSymbol(painter, QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), Qt::white);
            return;
        }
        // The letter sits with its capital height centred in the square.
        const double fontSize = 0.56 * edge;
        const NodePtr letter = text(rawValue(shown), printStyle(fontSize, QFont::Bold, Qt::white), {1});
        const QSizeF letterSize = letter->measure(edge);
        // y grows downwards, so the baseline lies half a capital height below the centre. An edge
        // of 100 gives a font size of 56 and a baseline about 20.4 below the middle.
        const double baseline = rect.center().y() + fontSize * kCapHeight / 2;
        // The top of the text box is found backwards from the wanted baseline, since draw() takes
        // a rectangle and not a baseline.
        letter->draw(painter, QRectF(rect.center().x() - letterSize.width() / 2,
                                     baseline - letter->firstBaseline(edge), letterSize.width(), letterSize.height()));
    });
}

NodePtr statusSymbol(RodadStatus status, double fontSize)
{
    const double side = fontSize;
    // Measured from the symbol's top: its centre lies half a capital height above the baseline. At
    // size 8.5 that is 4.25 + 3.09 = 7.34, so the symbol reaches about 1.16 below the line of the
    // text.
    const double baseline = side / 2 + fontSize * kCapHeight / 2;
    return shape(
        side, side, [status](QPainter& painter, const QRectF& rect) { drawStatusSymbol(painter, status, rect); },
        baseline);
}

} // namespace rodad
