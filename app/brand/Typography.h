#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace rodad {

// Named text sizes of the interface (points = device-independent pixels).
enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption };

// Where the font packages put their files.
inline const QString kInterFontFolder = QStringLiteral("/usr/share/fonts/opentype/inter/");
inline const QString kDejaVuFontFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// Starts reading fontconfig's set-up (its configuration files and font caches) on a thread
// of its own, so that it overlaps the rest of the start; loadApplicationFonts() waits for it.
// Before the application object, once.
void startReadingFontConfiguration();

// Makes Inter, DejaVu Sans (for the few glyphs Inter lacks) and DejaVu Sans Mono from
// the installed font packages available to the application, adding the packages' files
// when the font database does not list a family yet, and makes Inter the application
// font. Returns the files that could not be loaded.
QStringList loadApplicationFonts();

// Family names in use; they fall back to the system's fonts when the packages are missing.
QString interfaceFamily();
QString monospaceFamily();

// The interface font at a size in points and a weight.
QFont systemFont(double points, QFont::Weight weight = QFont::Normal);
QFont styleFont(TextStyle style);
double stylePoints(TextStyle style);
QFont monospacedFont(double points);

// Size of a font in points (device-independent pixels), and the reverse.
double fontPoints(const QFont& font);
void setFontPoints(QFont& font, double points);
// Extra space after every letter, in points (negative tightens).
void setTracking(QFont& font, double points);

} // namespace rodad
