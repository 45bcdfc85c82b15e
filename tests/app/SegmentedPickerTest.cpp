/*
 * Checks a segmented picker in two ways: through Qt's accessibility interfaces, where each segment
 * has to act as a radio button of its own, and through the pixels it paints. All cases use
 * PickerWindow, which shows a picker with four segments in a real window, so that the segments
 * have positions on screen. The access cases reach the segments as children of the picker's
 * interface and compare them with the picker's state.
 */
#include "app/components/SegmentedPicker.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace rodad;

namespace {

const QStringList kResults{QStringLiteral("Da provare"), QStringLiteral("Funziona"), QStringLiteral("Difetto"),
                           QStringLiteral("Non applicabile")};

// A test card's result picker, at the most width a card gives it, in a shown window.
struct PickerWindow {
    PickerWindow()
    {
        window.resize(480, 80);
        picker = new SegmentedPicker(QStringLiteral("Esito"), kResults, &window);
        picker->setGeometry(10, 10, 420, picker->sizeHint().height());
        window.show();
    }
    QWidget window;
    // Owned by `window` as its child, so the pointer is valid only as long as this struct.
    SegmentedPicker* picker;
};

TEST(SegmentedPickerAccess, EachSegmentIsANamedCheckableRadioButton)
{
    PickerWindow shown;
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(shown.picker);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Esito"));
    ASSERT_EQ(group->childCount(), 4);
    QRect previous;
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        QAccessibleInterface* segment = group->child(index);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment, group->child(index));   // one interface per segment
        EXPECT_EQ(segment->text(QAccessible::Name), kResults[index]);
        EXPECT_EQ(segment->role(), QAccessible::RadioButton);
        EXPECT_TRUE(segment->state().checkable);
        // A new picker starts with the first segment chosen and the others unchecked.
        EXPECT_EQ(segment->state().checked, index == 0);
        EXPECT_EQ(segment->parent(), group);
        EXPECT_EQ(group->indexOfChild(segment), index);
        // On screen where the segment is drawn, side by side and inside the picker.
        const QRect area = segment->rect();
        EXPECT_FALSE(area.isEmpty());
        EXPECT_TRUE(group->rect().contains(area));
        // Goes from the segment to a screen point and back: the centre of its area must lead to
        // the same interface.
        EXPECT_EQ(group->childAt(area.center().x(), area.center().y()), segment);
        if (!previous.isNull()) {
            // QRect::right() is the last column inside the rectangle: a segment from x 10 with
            // width 105 ends at 114, and its neighbour may start at 115. Equality tolerates one
            // shared column.
            EXPECT_LE(previous.right(), area.left());
        }
        previous = area;
        ASSERT_NE(segment->actionInterface(), nullptr);
        EXPECT_EQ(segment->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    }
}

TEST(SegmentedPickerAccess, PressingASegmentChoosesIt)
{
    PickerWindow shown;
    // Connected before the press, so it can show that one choice emits the signal exactly once.
    QSignalSpy chosen(shown.picker, &SegmentedPicker::currentIndexChanged);
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(shown.picker);
    ASSERT_NE(group, nullptr);
    group->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shown.picker->currentIndex(), 3);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front().toInt(), 3);
    EXPECT_TRUE(group->child(3)->state().checked);
    EXPECT_FALSE(group->child(0)->state().checked);

    // A disabled picker cannot be changed this way either.
    shown.picker->setEnabled(false);
    EXPECT_TRUE(group->child(1)->state().disabled);
    group->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shown.picker->currentIndex(), 3);
    EXPECT_EQ(chosen.size(), 1);
}

TEST(SegmentedPickerAccess, SegmentsGoWithTheirPicker)
{
    auto shown = std::make_unique<PickerWindow>();
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(shown->picker);
    ASSERT_NE(group, nullptr);
    // Keeps the id and not the pointer, which could dangle once the picker is gone, whereas an id
    // can still be looked up.
    const QAccessible::Id segment = QAccessible::uniqueId(group->child(2));
    // Shows that the id was registered while the picker lived; otherwise the null expected at the
    // end would prove nothing.
    ASSERT_NE(QAccessible::accessibleInterface(segment), nullptr);
    shown.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(segment), nullptr);
}

// Dark pixels (text), as opposed to the light track, the white segment and the hairlines.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 150;
}

TEST(SegmentedPickerLook, LabelsKeepClearOfTheDividersAndNoneLooksDisabled)
{
    PickerWindow shown;
    SegmentedPicker& picker = *shown.picker;
    QImage image(picker.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    picker.render(&image);

    constexpr int kClearance = 6;
    int darkestSelected = 255;
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(kResults[index].toStdString());
        // Rounds the fractional segment outwards to whole pixels, 104.5 becoming 104, then clips
        // it to the image so that pixel() is not asked for a point outside.
        const QRect segment = picker.segmentRect(index).toAlignedRect().intersected(image.rect());
        int ink = 0;
        int darkest = 255;
        // The bounds start crossed over, each at the opposite edge, so the first ink pixel sets
        // both and later ones widen them.
        int left = segment.right();
        int right = segment.left();
        for (int y = segment.top(); y <= segment.bottom(); ++y) {
            for (int x = segment.left(); x <= segment.right(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (!isInk(pixel))
                    continue;
                ++ink;
                darkest = std::min(darkest, qGray(pixel));
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // Stops on a segment without a label: its crossed bounds would otherwise pass the
        // clearance checks below.
        ASSERT_GT(ink, 20);
        // No letter within a few pixels of the segment's edges, where the dividers are.
        EXPECT_GE(left - segment.left(), kClearance);
        EXPECT_GE(segment.right() - right, kClearance);
        // Segment 0 is the chosen one and comes first, so its darkness is known before the others
        // are compared with it. If its darkest grey is 40, the others must reach 70 or darker.
        if (index == 0)
            darkestSelected = darkest;
        else   // as dark as the chosen segment's label: grey labels read as disabled
            EXPECT_LE(darkest, darkestSelected + 30);
    }
}

} // namespace
