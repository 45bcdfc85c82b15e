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

// The text between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so right-to-left
// letters inside it cannot reorder what is shown around it; its own embedding, override
// and isolate controls (U+202A–U+202E, U+2066–U+2069) are left out, so none can reach
// past the isolate or show its letters in another order. Texts read from the inspected
// machine, from archive cards or typed by the operator are shown this way; a text of
// nothing else (or empty) gives an empty one.
QString isolatedText(const QString& text);

// "VXR-" + yyyyMMdd (local calendar day) + "-" + four characters drawn uniformly.
QString makeReportNumber(const QDateTime& moment);

// The proposed name of a report's PDF: "Vexo Rodad " + serial + " " + report number + ".pdf",
// made safe by proposedFileName (a slash or a control character picks no other folder and
// hides nothing); an empty serial leaves no double space.
QString reportPDFFileName(const QString& serial, const QString& reportID);

} // namespace rodad
