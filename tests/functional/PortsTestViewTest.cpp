/*
 * Drives the ports view through injected device reads and checks what it shows and announces. A
 * gated probe holds a read until the test releases it by index, so the view can be inspected while
 * the read runs and again after its result lands. Where timing does not matter, a plain lambda
 * returns the names straight away. The last test puts the view in a real sheet to check that a
 * huge list does not push the result buttons out of reach.
 */
#include "SheetTestSupport.h"
#include "ViewProbes.h"

#include "app/components/CapsuleButton.h"
#include "functional/TestSheet.h"
#include "functional/wireless/PortsTestView.h"
#include "support/Eventually.h"

#include <QAccessible>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::viewtest;

namespace {

// The names the list shows, in order; empty while it is hidden.
QStringList listedNames(const PortsTestView& view)
{
    QStringList names;
    const QListView* list = view.deviceList();
    // isVisibleTo() disregards whether the view itself is on screen, so an empty result means the
    // list was hidden within the view, even if its model still holds rows.
    if (!list->isVisibleTo(&view))
        return names;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        names << list->model()->index(row, 0).data().toString();
    return names;
}

// Every name and description the view offers to assistive technology.
void collectAccessibleTexts(QAccessibleInterface* node, QStringList& texts, int depth = 0)
{
    // The walk covers levels 0 to 20 and then stops, so a very deep tree cannot recurse without
    // end. A null child ends its branch here too.
    if (!node || depth > 20)
        return;
    // Both kinds are gathered, so a name repeated as an element's description shows up twice in
    // the texts.
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
        const QString text = node->text(kind);
        if (!text.isEmpty())
            texts << text;
    }
    for (int i = 0; i < node->childCount(); ++i)
        collectAccessibleTexts(node->child(i), texts, depth + 1);
}

// Pixels clearly darker than the area's own background: drawn letters.
int inkIn(const QImage& image, const QRect& area)
{
    // The sample is one pixel in from the top right corner, which must be free of text. The area
    // has to lie inside the image.
    const QRgb background = image.pixel(area.topRight() - QPoint(1, -1));
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Against a white background of grey 255, a pixel counts when its grey is below 175.
            // Lighter pixels give a negative difference and are ignored.
            if (qGray(background) - qGray(image.pixel(x, y)) > 80)
                ++ink;
        }
    }
    return ink;
}

// Numbering starts at 0, so 30000 names end with "USB Device 29999".
QStringList manyNames(int count)
{
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("USB Device %1").arg(i);
    return names;
}

} // namespace

TEST(PortsTestView, ListEmptyTextAndSpinner)
{
    GatedProbe<QStringList> probe(
        {{QStringLiteral("USB2.0 Hub"), QStringLiteral("Keyboard"), QStringLiteral("Keyboard")}, {}});
    PortsTestView view(probe.function());
    view.resize(600, 300);
    view.show();
    // The read has started but its gate is shut, so the loading state below cannot slip away
    // between checks.
    WAIT_UNTIL_EQ(probe.started(), 1);
    EXPECT_TRUE(spinnerShown(view));
    EXPECT_EQ(visibleTexts(view), QStringList{QStringLiteral("Dispositivi collegati")});
    EXPECT_EQ(listedNames(view), QStringList());

    probe.release(0);
    WAIT_UNTIL(view.devices().has_value());
    EXPECT_FALSE(spinnerShown(view));
    EXPECT_EQ(visibleTexts(view), QStringList{QStringLiteral("Dispositivi collegati")});
    // Two devices with the same name stay two rows, in the order they were read.
    EXPECT_EQ(listedNames(view),
              (QStringList{QStringLiteral("USB2.0 Hub"), QStringLiteral("Keyboard"), QStringLiteral("Keyboard")}));

    // No events are processed between the click and the checks, so the click itself must bring
    // back the spinner and hide the old names.
    view.refreshButton()->click();
    EXPECT_TRUE(spinnerShown(view));
    EXPECT_EQ(listedNames(view), QStringList());
    probe.release(1);
    // An optional holding an empty list is a finished read that found nothing, unlike an optional
    // without a value.
    WAIT_UNTIL_EQ(view.devices(), std::optional(QStringList()));
    EXPECT_EQ(visibleTexts(view), (QStringList{QStringLiteral("Dispositivi collegati"),
                                               QStringLiteral("Nessun dispositivo collegato alle porte.")}));
    EXPECT_EQ(listedNames(view), QStringList());
}

TEST(PortsTestView, AggiornaPressedAgainAndAgainRunsOneReadAtATime)
{
    GatedProbe<QStringList> probe({{QStringLiteral("stale")}, {QStringLiteral("fresh")}});
    PortsTestView view(probe.function());
    pressFourTimesDuringTheFirstRead(view, *view.refreshButton(), probe);
    // The first read's "stale" must not be listed while the second read is still held.
    EXPECT_EQ(listedNames(view), QStringList());
    probe.release(1);
    WAIT_UNTIL_EQ(listedNames(view), QStringList{QStringLiteral("fresh")});
    // Two reads in total: the repeated presses during the first one are folded into a single
    // follow-up.
    EXPECT_EQ(probe.started(), 2);
    EXPECT_EQ(probe.mostAtOnce(), 1);
    EXPECT_FALSE(probe.ranOnMainThread());
}

TEST(PortsTestView, EachNameIsAnnouncedOnce)
{
    const QStringList names{QStringLiteral("Apple Internal Keyboard"), QStringLiteral("Magic Mouse"),
                            QStringLiteral("USB3.0 Hub")};
    PortsTestView view([names] { return names; });
    view.resize(600, 300);
    view.show();
    WAIT_UNTIL_EQ(listedNames(view), names);

    QStringList texts;
    collectAccessibleTexts(QAccessible::queryAccessibleInterface(&view), texts);
    // count() compares whole strings, so a name reported by both the list and its row, or as name
    // and description, would give 2 and fail.
    for (const QString& name : names)
        EXPECT_EQ(texts.count(name), 1) << name.toStdString() << " in " << texts.join(QLatin1String(" | ")).toStdString();
}

// A machine that reports 30,000 devices: the sheet opens, stays on screen with its
// result buttons, and the names scroll inside the card.
TEST(PortsTestView, ThirtyThousandNamesScrollInsideASheetThatFitsTheScreen)
{
    const QStringList names = manyNames(30000);
    const auto model = sheettest::emptyModel();
    TestSheet sheet(*model, TestID::ports, nullptr,
                    [names](TestID, RodadModel&) { return new PortsTestView([names] { return names; }); });
    sheet.show();
    auto* view = qobject_cast<PortsTestView*>(sheet.testView());
    ASSERT_TRUE(view);
    WAIT_UNTIL(view->devices().has_value());
    sheettest::settle();

    const QRect screen = sheet.screen()->availableGeometry();
    EXPECT_LE(sheet.height(), screen.height());
    // isVisible() stays true for a button laid out beyond the sheet's edge, so its rectangle is
    // also mapped into the sheet and tested there.
    for (CapsuleButton* button : {sheet.notApplicableButton(), sheet.failedButton(), sheet.passedButton()}) {
        EXPECT_TRUE(button->isVisible());
        const QRect inSheet(button->mapTo(&sheet, QPoint()), button->size());
        EXPECT_FALSE(inSheet.isEmpty());
        EXPECT_TRUE(sheet.rect().contains(inSheet)) << button->text().toStdString();
    }

    QListView* list = view->deviceList();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 30000);
    EXPECT_GT(list->height(), 0);
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);

    // The first name is drawn where its row stands, and the last one can be scrolled to.
    const QImage first = list->viewport()->grab().toImage();
    // Clipping to the viewport keeps inkIn() from reading pixels outside the grabbed image.
    const QRect firstRow = list->visualRect(list->model()->index(0, 0)) & list->viewport()->rect();
    ASSERT_FALSE(firstRow.isEmpty());
    EXPECT_GT(inkIn(first, firstRow), 20);
    const QModelIndex last = list->model()->index(29999, 0);
    list->scrollTo(last);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(last)));
    EXPECT_EQ(last.data().toString(), QStringLiteral("USB Device 29999"));
    sheet.reject();
}
