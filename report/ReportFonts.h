#pragma once

#include <QString>

namespace rodad {

// The report's typeface (Inter, with DejaVu Sans for glyphs Inter lacks) and its
// monospaced companion, loaded once from the installed font packages so that every
// machine prints the same letters. They are the packages' own faces under a family name
// of their own, copied once per process into a form that is quick to embed in a PDF;
// the interface's families when the package files cannot be read. Safe to call more
// than once; needs a GUI application.
void ensureReportFonts();
// Copies the faces on a worker thread and adds them on this one once they are ready, then
// warms the print thread up with a sample report drawn in memory, so that neither the
// first preview nor the first export waits for them. Call once the window is up.
void prepareReportFontsInBackground();

QString reportFontFamily();
QString reportMonospacedFamily();

} // namespace rodad
