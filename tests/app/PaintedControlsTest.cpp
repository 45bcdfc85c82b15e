// Controls that draw parts of themselves from pictures or text shaped once must look
// exactly as Qt draws them whole.
#include "app/brand/AppStyle.h"
#include "app/components/StatusPillFace.h"
#include "app/pages/ConditionPicker.h"
#include "engine/CosmeticAssessment.h"
#include "support/ImageDifference.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QStyleOptionSlider>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <memory>

using namespace rodad;

namespace {

// White canvas that stands for "nothing drawn": comparing it with a control's image proves that
// some ink landed there.
QImage blank(QSize size)
{
    // A new QImage holds uninitialised memory, so without the fill below the untouched pixels
    // would differ from one image to the next.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Renders the widget at its present size without needing it on screen, so callers must resize it
// first. Starting from white makes two renderings comparable even where a widget leaves pixels
// unpainted.
QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// Starts from the application's palette, so roles not listed here keep their usual colours.
// setColor without a group changes the active, inactive and disabled colours alike.
QPalette darkPalette()
{
    QPalette palette = QApplication::palette();
    for (const auto& [role, colour] : {std::pair{QPalette::Button, QColor(0x3a, 0x3a, 0x3c)},
                                       std::pair{QPalette::Window, QColor(0x1e, 0x1e, 0x1e)},
                                       std::pair{QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0)},
                                       std::pair{QPalette::Base, QColor(0x28, 0x28, 0x28)}})
        palette.setColor(role, colour);
    return palette;
}

// Draws each case twice from the same kind of option, once with AppStyle and once with Fusion, and
// accepts no difference at all. One AppStyle serves all the cases in turn, so anything it keeps
// from an earlier case must not leak into a later one: "dark" repeats the size and state of "wide"
// for that reason.
TEST(AppStyle, ComboBoxesLookAsFusionDrawsThem)
{
    AppStyle cut;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    struct Case {
        const char* name;
        QSize size;
        QStyle::State state;
        bool dark;
    };
    const QStyle::State enabled = QStyle::State_Enabled;
    const Case cases[] = {
        {"wide", {160, 26}, enabled, false},
        {"narrow", {40, 26}, enabled, false},
        {"tall", {120, 40}, enabled, false},
        {"disabled", {160, 26}, QStyle::State_None, false},
        {"focused", {160, 26}, enabled | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange, false},
        {"hovered", {160, 26}, enabled | QStyle::State_MouseOver, false},
        {"open", {160, 26}, enabled | QStyle::State_On, false},
        // Same size and state, other colours: the picture follows the palette.
        {"dark", {160, 26}, enabled, true},
        {"too small for a picture", {12, 26}, enabled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage images[2];
        QStyle* styles[2] = {&cut, fusion.get()};
        for (int i = 0; i < 2; ++i) {
            QStyleOptionComboBox option;
            // The box is set off by 3 and 2 pixels in an image 6 wider and 4 taller, so 160 by 26
            // is drawn into 166 by 30. The white margin on all sides shows a box drawn in the
            // wrong place or over its edge.
            option.rect = QRect(QPoint(3, 2), c.size);
            option.state = c.state;
            option.palette = c.dark ? darkPalette() : QApplication::palette();
            // No widget fills in this option, so the disabled colours have to be chosen by hand;
            // the missing State_Enabled flag does not change the palette's current group.
            if (!(c.state & QStyle::State_Enabled))
                option.palette.setCurrentColorGroup(QPalette::Disabled);
            option.subControls = QStyle::SC_All;
            images[i] = QImage(c.size + QSize(6, 4), QImage::Format_ARGB32_Premultiplied);
            images[i].fill(Qt::white);
            // The painter lives only for one turn of the loop, so both images are finished before
            // they are compared below.
            QPainter painter(&images[i]);
            styles[i]->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, nullptr);
        }
        EXPECT_EQ(fixtures::worstChannelDifference(images[0], images[1]), 0);
    }
}

// The thumb drawn whole: a picture's painter is not a raster one, so the style cannot cut
// it from a picture there.
QImage wholeThumb(QStyle& style, const QStyleOptionSlider& option, QSize size)
{
    QPicture recorded;
    QPainter recorder(&recorded);
    style.drawComplexControl(QStyle::CC_ScrollBar, &option, &recorder, nullptr);
    // The recording is complete only once its painter has ended; it must not be played before
    // that.
    recorder.end();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    recorded.play(&painter);
    return image;
}

// Draws each scroll bar directly on an image and again through wholeThumb with the same option,
// and wants the same pixels. The sizes cover both orientations, a wider bar and lengths that leave
// little room for the thumb.
TEST(AppStyle, ScrollBarThumbsAreWholeCapsules)
{
    AppStyle style;
    struct Case {
        const char* name;
        Qt::Orientation orientation;
        QSize size;
        // Sets the thumb's length. By Qt's usual proportion, page step over range plus page step,
        // 50 gives 50 / 150, a third of the track, while 1 gives 1 / 101, under 3 pixels of 300,
        // so the style's minimum length decides.
        int pageStep;
        bool hovered;
    };
    const Case cases[] = {
        {"vertical", Qt::Vertical, {11, 300}, 50, false},
        {"vertical, hovered", Qt::Vertical, {11, 300}, 50, true},
        {"vertical, shortest thumb", Qt::Vertical, {11, 300}, 1, false},
        {"vertical, wider bar", Qt::Vertical, {16, 200}, 40, false},
        {"horizontal", Qt::Horizontal, {300, 11}, 50, false},
        {"horizontal, short bar", Qt::Horizontal, {20, 11}, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStyleOptionSlider option;
        option.rect = QRect(QPoint(0, 0), c.size);
        option.orientation = c.orientation;
        option.state = QStyle::State_Enabled | (c.hovered ? QStyle::State_MouseOver : QStyle::State_None);
        // A real scroll bar sets this flag along with the orientation; styles may read either, so
        // the hand-made option has to carry both.
        if (c.orientation == Qt::Horizontal)
            option.state |= QStyle::State_Horizontal;
        option.palette = QApplication::palette();
        option.minimum = 0;
        option.maximum = 100;
        option.pageStep = c.pageStep;
        // Position and value are equal, as in a bar that is not being dragged; 30 of 100 keeps the
        // thumb off both ends where the track has room.
        option.sliderPosition = option.sliderValue = 30;
        option.subControls = QStyle::SC_All;
        QImage cut(c.size, QImage::Format_ARGB32_Premultiplied);
        cut.fill(Qt::white);
        QPainter painter(&cut);
        style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, nullptr);
        painter.end();
        const QImage whole = wholeThumb(style, option, c.size);
        // Two empty images would also be equal, so the reference must first be shown to hold a
        // thumb.
        EXPECT_GT(fixtures::worstChannelDifference(whole, blank(c.size)), 0) << "no thumb drawn";
        EXPECT_EQ(fixtures::worstChannelDifference(cut, whole), 0);
    }
}

// Finds the leftmost and rightmost dark columns in a rendered field and checks their distance from
// its sides.
TEST(AppStyle, TextFieldsKeepRoomBetweenFrameAndText)
{
    AppStyle style;
    // Short text from the left edge; text too long for the field runs to its right edge.
    for (const QString& text : {QStringLiteral("Il"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")}) {
        SCOPED_TRACE(text.toStdString());
        QLineEdit field(text);
        field.setStyle(&style);
        // A line edit made with a text has its cursor at the end and would scroll long text to
        // show that end. Position 0 shows the beginning, so the left edge is measured on the first
        // letter.
        field.setCursorPosition(0);
        field.resize(160, field.sizeHint().height());
        const QImage image = rendered(field);
        // Both start outside the possible range, so the first dark pixel sets them; if none is
        // found, right stays at -1 and the assertion below stops the test.
        int left = image.width();
        int right = -1;
        // Three rows at the top and bottom and two columns at each side are skipped, so that the
        // frame is not taken for text.
        for (int y = 3; y < image.height() - 3; ++y) {
            for (int x = 2; x < image.width() - 2; ++x) {
                if (qGray(image.pixel(x, y)) < 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0) << "no text drawn";
        EXPECT_GE(left, 6);
        // Only the long text reaches the right side. In a field 160 wide its last dark column may
        // be 154 at most, which leaves five columns free.
        if (text.size() > 2) {
            EXPECT_LE(right, image.width() - 6);
        }
    }
}

// Sets a ConditionPicker beside an ordinary QComboBox holding the same labels, with the same
// style, index, state and size, and wants identical pixels.
TEST(ConditionPicker, LooksAsAPlainComboBox)
{
    AppStyle style;
    struct Case {
        const char* name;
        Condition condition;
        int width;
        bool enabled;
    };
    const Case cases[] = {
        {"pending", Condition::notChecked, 150, true},
        {"longest label", Condition::notApplicable, 150, true},
        {"short label", Condition::good, 150, true},
        {"disabled", Condition::worn, 150, false},
        // The label does not fit: the style clips it.
        {"narrow", Condition::notApplicable, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConditionPicker picker;
        QComboBox plain;
        for (Condition condition : kAllConditions)
            plain.addItem(conditionLabel(condition));
        QImage images[2];
        QComboBox* boxes[2] = {&picker, &plain};
        for (int i = 0; i < 2; ++i) {
            boxes[i]->setStyle(&style);
            // The condition's number serves as the index, so the enum's values must follow the
            // order of kAllConditions. The check of currentText below catches a picker that orders
            // its entries otherwise.
            boxes[i]->setCurrentIndex(static_cast<int>(c.condition));
            boxes[i]->setEnabled(c.enabled);
            // Both boxes take the picker's height; with a size hint of their own the images could
            // differ in size.
            boxes[i]->resize(c.width, picker.sizeHint().height());
            images[i] = rendered(*boxes[i]);
        }
        EXPECT_EQ(picker.currentText(), conditionLabel(c.condition));
        EXPECT_EQ(fixtures::worstChannelDifference(images[0], images[1]), 0);
    }
}

// The capsule and its symbol come from a small picture on a raster painter; recorded into
// a QPicture the face draws them whole, which is the reference. Glyphs played back from a
// recording land on other subpixels, so the texts here are blank: only their width counts.
TEST(StatusPillFace, CutFromAPictureItLooksAsDrawnWhole)
{
    struct Case {
        RodadStatus status;
        const char* text;
        QPoint at;
        QColor background;
    };
    const Case cases[] = {
        {RodadStatus::ok, "", QPoint(0, 0), Qt::white},
        {RodadStatus::warning, "  ", QPoint(7, 3), Qt::white},
        {RodadStatus::problem, "                                        ", QPoint(2, 5), QColor(0xf2, 0xf2, 0xf7)},
        {RodadStatus::unknown, "            ", QPoint(4, 1), QColor(0x1e, 0x1e, 0x1e)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        const StatusPillFace face(c.status, QString::fromUtf8(c.text));
        // The canvas is 12 wider and 10 taller than the face. The largest offsets in the cases, 7
        // across and 5 down, still leave 5 pixels free to the right and below, so the pill is not
        // cut by the image.
        const QSize canvas = face.size() + QSize(12, 10);
        QImage cut(canvas, QImage::Format_ARGB32_Premultiplied);
        cut.fill(c.background);
        QPainter painter(&cut);
        face.paint(painter, c.at);
        painter.end();

        QPicture recorded;
        QPainter recorder(&recorded);
        face.paint(recorder, c.at);
        recorder.end();
        QImage whole(canvas, QImage::Format_ARGB32_Premultiplied);
        whole.fill(c.background);
        QPainter reference(&whole);
        recorded.play(&reference);
        reference.end();

        // The empty canvas takes the case's own background: against plain white, the dark case
        // would seem to hold a pill even if nothing were drawn.
        QImage empty(canvas, QImage::Format_ARGB32_Premultiplied);
        empty.fill(c.background);
        EXPECT_GT(fixtures::worstChannelDifference(whole, empty), 0) << "no pill drawn";
        // Blending the picture rounds once more than filling the shape directly.
        EXPECT_LE(fixtures::worstChannelDifference(cut, whole), 2);
    }
}

} // namespace
