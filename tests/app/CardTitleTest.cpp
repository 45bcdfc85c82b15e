/*
 * Checks how a card title shortens itself when the width runs out. Text widths are measured with
 * the same styles the title and its tag are expected to use, and the cases are placed just on
 * either side of the point where the title stops fitting.
 */
#include "app/brand/Typography.h"
#include "app/components/CardTitle.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

TEST(CardTitle, ATitleIsCutOnlyWhereItDoesNotFitBesideItsTag)
{
    const QString text = QStringLiteral("Elementi all'avvio e agenti di sistema");
    const double full = QFontMetricsF(styleFont(TextStyle::headline)).horizontalAdvance(text);
    struct Case {
        std::optional<QString> tag;
        int width;
        bool cut;
    };
    const QString tag = QStringLiteral("40 elementi");
    const double tagWidth = QFontMetricsF(styleFont(TextStyle::caption)).horizontalAdvance(tag);
    // Widget widths are whole pixels, so the measured width is rounded up; rounding down would
    // make a title that should fit come out cut.
    const int exact = static_cast<int>(std::ceil(full));
    const Case cases[] = {
        {std::nullopt, exact + 40, false},
        {std::nullopt, exact, false},
        {std::nullopt, exact / 2, true},
        // The same width is too narrow once the tag takes its place at the right.
        {tag, exact + 4, true},
        {tag, static_cast<int>(std::ceil(full + 8 + tagWidth)) + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.tag ? " with tag" : ""));
        CardTitle title(text, c.tag);
        // Measured before the width is known, as a layout does.
        EXPECT_GE(title.sizeHint().width(), exact);
        title.resize(c.width, title.sizeHint().height());
        const QString shown = title.shownText();
        if (c.cut) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // The last character is the ellipsis. What remains without it must be an unchanged
            // beginning of the title.
            EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_LT(shown.size(), text.size());
        } else {
            EXPECT_EQ(shown, text);
        }
    }
}

} // namespace
