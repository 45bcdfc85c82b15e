#pragma once

#include <QString>
#include <QStringList>

namespace rodad {

// Plain text order: the Unicode code points of the canonically composed names,
// case-sensitive, no locale rules (so "Zeta" sorts before "alpha").
bool plainTextLess(const QString& a, const QString& b);

// Names of a folder's entries, hidden ones included, in plain text order; empty when
// the folder cannot be listed.
QStringList sortedEntryNames(const QString& folder);

// "com.example.agent.plist" → "com.example.agent"; a name that is only an extension
// (".plist") has none to drop and stays whole.
QString nameWithoutExtension(const QString& name);

} // namespace rodad
