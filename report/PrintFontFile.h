#pragma once

#include <QByteArray>
#include <QString>

namespace rodad {

// A copy of an OpenType or TrueType font file for printing. Writing a PDF asks the font
// for the glyph of every character from U+0000 to U+FFFF, twice per embedded face; the
// font's own Unicode table answers by binary search, the copy's by one array step (a
// cmap subtable of format 10, placed where the font engine looks first). Glyphs, metrics
// and every other table stay byte for byte the same, the PostScript name included. The
// copy's family names start with familyPrefix, so that it never stands in for the
// installed font. Empty when the data is not a single font that can be read.
QByteArray directLookupFont(const QByteArray& fontFile, const QString& familyPrefix);

} // namespace rodad
