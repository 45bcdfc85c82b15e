#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace rodad {

// "2 g 3 h", "5 h 12 min", "42 min".
QString formatUptime(double seconds);

// Italian long date with short time, for example "3 marzo 2025 alle ore 14:05",
// in the system's current time zone.
QString italianDateTime(const QDateTime& moment);

// Decimal (SI) byte count in the user's locale: "512,11 GB".
QString byteCountText(std::int64_t bytes);

// The embedding, override, isolate and mark controls (U+200E, U+200F, U+061C,
// U+202A–U+202E, U+2066–U+2069): invisible, and each can reorder the letters around it.
bool isBidiControl(QChar c);

// The text without those controls: what an accessible name or a text that stands alone
// (a table cell, its own label) shows.
QString withoutBidiControls(const QString& text);

// A text from outside (the inspected machine, an archive card, the operator) set among
// the program's own words, so it cannot reorder what is shown around it: its own bidi
// controls go, so none reaches past it or shows its letters in another order than they
// are stored in; a text with right-to-left letters or Arabic digits is then put between
// FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE. A text without them needs no isolate:
// around it and inside it everything reads left to right. The layouts of the report and
// of the pages resolve the isolate and draw no glyph for it. A text of nothing but
// controls (or empty) gives an empty one.
QString isolatedText(const QString& text);

// "VXR-" + yyyyMMdd (local calendar day) + "-" + four characters drawn uniformly.
QString makeReportNumber(const QDateTime& moment);

// The proposed name of a report's PDF: "Vexo Rodad " + serial + " " + report number + ".pdf",
// made safe by proposedFileName (a slash or a control character picks no other folder and
// hides nothing); an empty serial leaves no double space.
QString reportPDFFileName(const QString& serial, const QString& reportID);

} // namespace rodad
