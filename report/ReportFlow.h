#pragma once

#include "report/ReportLayout.h"

#include <functional>
#include <vector>

// Setting a page's content onto as many printed pages as it needs, at full size: what
// does not fit above the footer continues on the next page, never scaled or cut.
namespace rodad::layout {

// One block of a page's content, stacked below the one before. A block made of parts
// (the rows of a section) may break between two parts; each side is built anew by
// parts(first, end), so a section repeats its title on the next page. Other blocks move
// to the next page whole.
struct FlowBlock {
    NodePtr whole;
    int partCount = 0;
    std::function<NodePtr(int first, int end)> parts;
};

// A block that never breaks.
FlowBlock wholeBlock(NodePtr node);

// A free text as one node per line at that width, so that it may continue on the next
// page between any two lines; the padding's top goes above the first line, its bottom
// below the last, its sides beside every line. Nothing for an empty text.
std::vector<NodePtr> lineParts(const QString& content, const TextStyle& style, double width,
                               const QMarginsF& padding = {});

// A block of a free text that breaks between its lines.
FlowBlock textBlock(const QString& content, const TextStyle& style, double width);

// The content of one page kind: its blocks, top to bottom, and the space between them.
struct FlowContent {
    double spacing = 0;
    std::vector<FlowBlock> blocks;

    // Every block in one vertical stack, as if the page were endless.
    NodePtr node() const;
};

// The content laid onto pages whose room is width × height: the first page's content,
// then one per continuation page. A part or block taller than a whole room (which the
// line limits of the report's texts prevent) gets a page of its own.
std::vector<NodePtr> flowOntoPages(const FlowContent& content, double width, double height);

} // namespace rodad::layout
