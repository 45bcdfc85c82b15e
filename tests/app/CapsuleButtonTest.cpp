#include "app/components/CapsuleButton.h"
#include "support/ImageDifference.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// On screen the capsule comes from a picture drawn once per size and colours; through a
// painter that cannot take pictures (a recording, a PDF) its path is drawn in place. Both
// must look the same, in every style and state.
TEST(CapsuleButton, CapsuleFromAPictureLooksAsThePathDrawnInPlace)
{
    struct Case {
        const char* name;
        CapsuleButton::Style style;
        CapsuleButton::Size size;
        int width;
        bool enabled;
    };
    const Case cases[] = {
        {"bordered", CapsuleButton::Style::bordered, CapsuleButton::Size::regular, 97, true},
        {"bordered, large", CapsuleButton::Style::bordered, CapsuleButton::Size::large, 160, true},
        {"prominent", CapsuleButton::Style::prominent, CapsuleButton::Size::large, 120, true},
        {"prominent, disabled", CapsuleButton::Style::prominent, CapsuleButton::Size::regular, 61, false},
        {"bordered, disabled", CapsuleButton::Style::bordered, CapsuleButton::Size::regular, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without words: a recording sets text its own way, and the text is not in question.
        CapsuleButton button(QString(), c.style, c.size);
        button.setEnabled(c.enabled);
        button.resize(c.width, button.sizeHint().height());
        QImage shown(button.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        button.render(&shown);

        QPicture recorded;
        QPainter recorder(&recorded);
        button.render(&recorder);
        recorder.end();
        QImage drawn(button.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        QPainter replay(&drawn);
        replay.drawPicture(0, 0, recorded);
        replay.end();

        // Something was drawn, and the two agree to a step of colour at the curved edges.
        QImage blank(button.size(), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::white);
        EXPECT_GT(fixtures::worstChannelDifference(shown, blank), 8);
        EXPECT_LE(fixtures::worstChannelDifference(shown, drawn), 2);
    }
}

} // namespace
