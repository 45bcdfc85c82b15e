#include "functional/wireless/ChargingTestView.h"
#include "functional/wireless/WirelessTestView.h"
#include "support/Eventually.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// The part of the view that shows readings: every visible label.
QRect readings(const QWidget& view)
{
    QRect area;
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        if (label->isVisible())
            area |= QRect(label->mapTo(&view, QPoint(0, 0)), label->size());
    }
    return area;
}

// The sheet is 752 wide inside its padding: the readings sit in the middle of it.
TEST(ReadingViews, ChargingRowsAreCentredAsTheWifiRows)
{
    WirelessTestView wifi(true, [] { return WirelessInfo{QStringLiteral("wlan0"), true, std::nullopt, std::nullopt}; });
    ChargingTestView charging([] { return ChargerState{true, true, 65, 86}; });
    for (QWidget* view : {static_cast<QWidget*>(&wifi), static_cast<QWidget*>(&charging)}) {
        view->resize(752, 200);
        view->show();
    }
    WAIT_UNTIL(wifi.info().has_value());
    for (const QWidget* view : {static_cast<QWidget*>(&wifi), static_cast<QWidget*>(&charging)}) {
        SCOPED_TRACE(view->metaObject()->className());
        WAIT_UNTIL(readings(*view).isValid());
        const QRect area = readings(*view);
        EXPECT_LT(area.width(), 500);   // the rows keep their own width
        EXPECT_NEAR(area.left(), view->width() - 1 - area.right(), 2);
    }
}

} // namespace
