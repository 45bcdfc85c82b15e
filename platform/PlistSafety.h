#pragma once

#include <QByteArray>

namespace rodad {

// True when the XML or binary property list can be handed to libplist: no path of
// arrays and dictionaries deeper than maxDepth (libplist parses and frees
// recursively, so a list nested a few hundred thousand levels deep overflows the
// stack) and no text or key holding a NUL character (libplist aborts on reading one).
// Checked without recursion; a binary list whose structure cannot be followed is
// refused as well.
bool isSafeForPlistParser(const QByteArray& bytes, int maxDepth);

} // namespace rodad
