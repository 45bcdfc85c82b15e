#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextBlockFormat>

class QTextCursor;

namespace rodad {

// The font with bold and/or italic added to its own traits, at a size in points; the
// interface font at that size when the family is not available.
QFont fontAddingTraits(const QFont& font, bool bold, bool italic, double points);

// The colour links are shown in; links are never followable.
QColor markdownLinkColour();

// Inserts the inline rendering of one line (bold, italic, code, strikethrough, links)
// at the cursor, in the given font and colour; the block keeps its own format.
// Only inline markup is read: a leading block marker stays text.
void appendInlineMarkdown(QTextCursor& cursor, const QString& text, const QFont& font, const QColor& colour);

} // namespace rodad
