#pragma once

#include <QString>

namespace rodad {

// The report's typeface (Inter, with DejaVu Sans for glyphs Inter lacks) and its
// monospaced companion, loaded once from the installed font packages so that every
// machine prints the same letters. Safe to call more than once; needs a GUI application.
void ensureReportFonts();

QString reportFontFamily();
QString reportMonospacedFamily();

} // namespace rodad
