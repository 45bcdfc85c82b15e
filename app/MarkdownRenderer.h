#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;

namespace rodad {

struct MarkdownListItem {
    QString marker;   // "☐", "☑", "•" or the number followed by "."
    QString text;
};

// Level 1 to 6 of an ATX heading ("## Titolo"), or none.
std::optional<int> markdownHeadingLevel(const QString& line);
// The marker and text of a task, bullet or numbered item, or none.
std::optional<MarkdownListItem> parseListItem(const QString& line);
// Nesting level of an item from its indentation: a tab counts 2, a space 1, halved.
int markdownListLevel(const QString& rawLine);

// Renders a markdown text line by line: every source line becomes one paragraph
// (headings, rules, quotes, list items, code lines, blank lines); inline markup inside
// a line goes through md4c. Colours come from the palette.
std::unique_ptr<QTextDocument> renderMarkdown(const QString& text, const QFont& baseFont, const QPalette& palette);

} // namespace rodad
