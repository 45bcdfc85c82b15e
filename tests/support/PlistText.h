#pragma once

#include <QByteArray>
#include <QVariant>

// An XML property list of a QVariant tree (dictionaries, lists, texts, flags,
// integers, reals, data), for fixtures that vary one value at a time.
QByteArray xmlPlist(const QVariant& value);
