/*
 * Collects the runs of bidi control characters in a layout's text and gives them a format whose
 * font may not fall back to another face.
 */
#include "app/components/BidiControls.h"

#include "engine/Formatting.h"

#include <QTextCharFormat>
#include <QTextLayout>

namespace rodad {

void hideBidiControls(QTextLayout& layout)
{
    const QString& text = layout.text();
    QList<QTextLayout::FormatRange> ranges;
    QTextCharFormat alone;
    for (int at = 0; at < text.size(); ++at) {
        if (!isBidiControl(text.at(at)))
            continue;
        // Neighbouring controls extend the last range, so a run needs one format.
        if (!ranges.isEmpty() && ranges.back().start + ranges.back().length == at) {
            ++ranges.back().length;
            continue;
        }
        if (ranges.isEmpty()) {
            QFont font = layout.font();
            font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
            alone.setFont(font);
        }
        ranges.push_back({at, 1, alone});
    }
    // setFormats replaces the formats the layout had, so it is skipped when no control was found.
    if (!ranges.isEmpty())
        layout.setFormats(ranges);
}

} // namespace rodad
