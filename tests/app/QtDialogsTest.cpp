/*
 * Opens real Qt alerts and answers them from a timer, because confirm() and alert() return only
 * when the box closes. Each call is preceded by inspectNextAlert(), which polls from inside the
 * box's own event loop, measures what is shown into a SeenAlert and clicks the named button. That
 * order is required: nothing after the blocking call could run in time to close the box.
 */
#include "app/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace rodad;

namespace {

const QString kDeleteMessage = QStringLiteral(
    "Il PDF e la scheda vengono cancellati dall'archivio. Le copie che hai salvato altrove o consegnato restano.");

// What the operator sees of the alert that opens next, then the button with `press` pressed.
struct SeenAlert {
    int width = 0;
    int messageLines = 0;
    // Stays -1 if no button has the wanted text, so a later result of 0 also proves that the
    // button was found and drawn.
    int redPixels = -1;   // in the button being pressed
};

// `seen` is held by reference until the box has been answered, so it must outlive the dialog call
// that follows.
void inspectNextAlert(const QString& press, SeenAlert& seen)
{
    // Polls until the box is up; the check itself waits for nothing.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Deleting the timer at once would destroy the lambda while it runs, so the deletion is
        // deferred. Stopping it prevents another tick before then.
        poll->deleteLater();
        poll->stop();
        seen.width = box->width();
        if (const auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            const int height = message->heightForWidth(message->width());
            // Whole division gives the number of lines: a height of 50 with a spacing of 16 counts
            // as 3.
            seen.messageLines = height / QFontMetrics(message->font()).lineSpacing();
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() != press)
                continue;
            QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            button->render(&image);
            seen.redPixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // The comparison adds 1 or 0. A pixel of (200, 40, 40) counts, while white
                    // does not, since its green of 255 is over the limit.
                    seen.redPixels += qRed(p) > 180 && qGreen(p) < 110 && qBlue(p) < 110;
                }
            button->click();
        }
    });
    poll->start(20);
}

TEST(QtDialogs, DeleteConfirmationIsWideAndItsDeleteButtonRed)
{
    QtDialogs dialogs;
    ConfirmRequest request;
    request.title = QStringLiteral("Eliminare il report VXR-20261218-0001?");
    request.message = kDeleteMessage;
    request.confirmText = QStringLiteral("Elimina");
    request.destructive = true;

    SeenAlert seen;
    inspectNextAlert(QStringLiteral("Elimina"), seen);
    EXPECT_TRUE(dialogs.confirm(request));
    EXPECT_GE(seen.width, 320);
    EXPECT_GE(seen.messageLines, 1);
    EXPECT_LE(seen.messageLines, 3);
    EXPECT_GT(seen.redPixels, 100);

    // Not destructive: no red, and Annulla answers no.
    request.destructive = false;
    SeenAlert plain;
    inspectNextAlert(QStringLiteral("Elimina"), plain);
    EXPECT_TRUE(dialogs.confirm(request));
    EXPECT_EQ(plain.redPixels, 0);
    SeenAlert cancelled;
    inspectNextAlert(QStringLiteral("Annulla"), cancelled);
    EXPECT_FALSE(dialogs.confirm(request));
}

TEST(QtDialogs, AlertMessageWrapsOverFewLines)
{
    QtDialogs dialogs;
    SeenAlert seen;
    inspectNextAlert(QStringLiteral("OK"), seen);
    dialogs.alert(QStringLiteral("Attenzione"), kDeleteMessage);
    EXPECT_GE(seen.width, 320);
    EXPECT_GE(seen.messageLines, 1);
    EXPECT_LE(seen.messageLines, 3);
}

} // namespace
