#pragma once

#include <QString>

namespace rodad {

// The name offered for a file the program writes (a report's PDF, its copy, the CSV):
// every character that common file systems refuse or a save panel reads as syntax
// (/ \ : * ? " < > | and control characters) becomes "-", trailing dots and spaces go,
// and the name is cut to 255 bytes of UTF-8 with its extension kept.
QString proposedFileName(const QString& name);

// The text with each of those refused characters turned into "-", for a part of a name.
QString withoutRefusedCharacters(const QString& text);

} // namespace rodad
