#pragma once

#include <QByteArray>

namespace rodad {

// True when no path of arrays and dictionaries in the XML or binary property list
// is deeper than maxDepth. libplist parses and frees recursively, so a hostile file
// nested a few hundred thousand levels deep overflows the stack; this is checked
// first, without recursion. A binary list whose structure cannot be followed is
// refused as well.
bool plistNestingWithin(const QByteArray& bytes, int maxDepth);

} // namespace rodad
