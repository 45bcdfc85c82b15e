#pragma once

class QTextLayout;

namespace rodad {

// Lets the layout resolve the text's bidi controls (the isolates around texts from
// outside) without drawing them: each is set in the layout's own font with no fallback,
// which has no glyph for it, so no other installed face is picked for an invisible
// character, embedded in a PDF or allowed to make its line taller. Call before
// beginLayout(); a text without controls is left as it is.
void hideBidiControls(QTextLayout& layout);

} // namespace rodad
