#pragma once

#include <QByteArray>

namespace rodad {

// Far above any launch job, preference file or tool answer we read (they hold hundreds of
// nodes at most), and small enough that a tree built from shared references parses in
// milliseconds.
inline constexpr qint64 kMaxPlistNodes = 20'000;

// True when the XML or binary property list can be handed to libplist: no path of
// arrays and dictionaries deeper than maxDepth (libplist parses and frees
// recursively, so a list nested a few hundred thousand levels deep overflows the
// stack) and no text or key holding a NUL character (libplist aborts on reading one).
// Checked without recursion; a binary list whose structure cannot be followed is
// refused as well.
// A binary list may reference one object from many places, and libplist copies it into
// each: arrays that each hold the next one twice grow as 2^depth. The tree as libplist
// would build it must have at most maxNodes nodes (keys count too).
bool isSafeForPlistParser(const QByteArray& bytes, int maxDepth, qint64 maxNodes = kMaxPlistNodes);

} // namespace rodad
