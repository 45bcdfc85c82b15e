/*
 * Compares PlaceholderField with a plain QLineEdit pixel by pixel, and also checks which of the
 * two ways of painting was used. The field reports through paintedPlaceholderItself whether it set
 * the words itself or left them to QLineEdit, so the answer is meaningful only after a painting.
 * The first test goes through sizes, fonts and states without focus; the second moves the focus
 * and the text of a field in a real window and asks again after each step.
 */
#include "app/brand/AppStyle.h"
#include "app/brand/Typography.h"
#include "app/components/PlaceholderField.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

const QString kPlaceholder = QStringLiteral("Nota facoltativa, comparirà nel report");

QImage rendered(QLineEdit& field)
{
    QImage image(field.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    field.render(&image);
    return image;
}

// The field paints its placeholder itself where it can, and looks exactly as QLineEdit
// looks in every case: the same frame, the same words on the same pixels.
TEST(PlaceholderField, LooksExactlyAsALineEdit)
{
    // Fonts are loaded before any font or field is made, so that both fields resolve the same
    // families.
    loadApplicationFonts();
    AppStyle style;
    struct Case {
        const char* name;
        QSize size;
        QString text;
        QFont font;
        // Whether the field is expected to set the words itself. The pixels must agree either way,
        // so only this tells the two paths apart.
        bool paintedItself;
        bool enabled = true;
        QString placeholder = kPlaceholder;
    };
    const QFont body = QApplication::font();
    const QFont large = systemFont(17);
    const Case cases[] = {
        {"in a card", QSize(392, 22), QString(), body, true},
        {"wide", QSize(790, 22), QString(), body, true},
        {"tall, centred", QSize(300, 41), QString(), body, true},
        {"odd height", QSize(392, 23), QString(), body, true},
        {"a larger font", QSize(500, 30), QString(), large, true},
        {"a smaller font", QSize(300, 19), QString(), systemFont(11), true},
        {"too narrow: cut by QLineEdit", QSize(120, 22), QString(), body, false},
        {"with text", QSize(392, 22), QStringLiteral("clic duro"), body, false},
        {"disabled", QSize(392, 22), QString(), body, true, false},
        // Inter has no ballot box: another font sets it.
        {"a glyph from another font", QSize(392, 22), QString(), body, true, true,
         QStringLiteral("\u2610 Nota facoltativa")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceholderField field(c.text);
        QLineEdit plain(c.text);
        for (QLineEdit* each : {static_cast<QLineEdit*>(&field), &plain}) {
            // setStyle does not take ownership; the style is declared before the fields and so
            // outlives them.
            each->setStyle(&style);
            each->setFont(c.font);
            each->setPlaceholderText(c.placeholder);
            each->resize(c.size);
            each->setEnabled(c.enabled);
        }
        const QImage mine = rendered(field);
        const QImage theirs = rendered(plain);
        // Asked after rendering, because the answer describes the painting that just took place.
        EXPECT_EQ(field.paintedPlaceholderItself(), c.paintedItself);
        int differing = 0;
        for (int y = 0; y < mine.height(); ++y) {
            for (int x = 0; x < mine.width(); ++x)
                differing += mine.pixel(x, y) != theirs.pixel(x, y);
        }
        EXPECT_EQ(differing, 0);
        // The words are drawn: without them the field looks otherwise.
        if (c.text.isEmpty()) {
            // The plain field has already been compared, so it can be changed now to show how it
            // looks without words.
            plain.setPlaceholderText(QString());
            EXPECT_NE(rendered(plain), mine);
        }
    }
}

// With the focus the field is QLineEdit's to paint (the cursor, typing); without it again
// the placeholder is painted from the shaped words.
TEST(PlaceholderField, FocusHandsThePaintingToQLineEdit)
{
    QWidget window;
    window.resize(400, 80);
    auto* field = new PlaceholderField(QString(), &window);
    field->setPlaceholderText(kPlaceholder);
    field->setGeometry(10, 10, 380, 22);
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 40, 380, 22);
    window.show();
    window.activateWindow();
    // Focus takes effect only in the active window; without this wait the focus checks below could
    // fail for no fault of the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto paintedItself = [field] {
        // repaint() paints at once, while update() would only queue it and the answer would still
        // be that of an earlier painting.
        field->repaint();
        return field->paintedPlaceholderItself();
    };
    // Moves the focus away explicitly, so the first check does not depend on which field got it
    // when the window opened.
    other->setFocus();
    EXPECT_TRUE(paintedItself());
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_FALSE(paintedItself());
    QTest::keyClicks(field, QStringLiteral("ok"));
    EXPECT_EQ(field->text(), QStringLiteral("ok"));
    other->setFocus();
    // Without the focus but holding "ok", the field has no placeholder to show, so QLineEdit still
    // paints it until clear() empties it.
    EXPECT_FALSE(paintedItself());
    field->clear();
    EXPECT_TRUE(paintedItself());
}

} // namespace
