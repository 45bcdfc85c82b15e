/*
 * Exercises the sale-preparation page through the widgets it shows: the rows made from a snapshot,
 * their dividers and painted height, the ticks that travel between checkboxes and model, and the
 * button that runs another analysis. The page cases put a fixture snapshot into a model, show the
 * page over it and read the rows back, while the height case builds a single row with no page. The
 * last case uses a collector released by hand, so it can look at the page in the middle of a run.
 * Models are declared before the page that follows them, so the page is destroyed first.
 */
#include "app/pages/LinkButton.h"
#include "app/pages/PrepPage.h"
#include "app/pages/PrepRowView.h"
#include "engine/LockReader.h"
#include "engine/ModelFakes.h"
#include "PageTestSupport.h"
#include "support/PageFixtures.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::pagetest;

namespace {

const QString kAppleIDSettings = QStringLiteral("x-apple.systempreferences:com.apple.systempreferences.AppleIDSettings");

// Searches the rows that shown() returns at the moment of the call and gives null when none has
// the step. Several callers dereference the result directly, so they rely on the page showing a
// row for that step.
PrepRowView* rowOf(const QWidget* page, PrepStep step)
{
    for (PrepRowView* row : shown<PrepRowView>(page)) {
        if (row->step() == step)
            return row;
    }
    return nullptr;
}

TEST(PrepPage, RowsOfAFreshCheck)
{
    struct Case {
        PrepStep step;
        QString title;
        // A row has either a checkbox or the read-from-Mac mark: the loop below expects the mark
        // exactly where this is false.
        bool checkbox;
        QString state;
        RodadStatus status;
        QString address;   // empty: no link
    };
    // The MacBook fixture: activation lock on, an account signed in, no management.
    const Case cases[] = {
        {PrepStep::backup, QStringLiteral("Backup dei dati del proprietario"), true, QStringLiteral("Da fare"),
         RodadStatus::unknown, QString()},
        {PrepStep::messages, QStringLiteral("Uscita da iMessage e FaceTime"), true, QStringLiteral("Da fare"),
         RodadStatus::unknown, QString()},
        {PrepStep::appleID, QStringLiteral("Uscita dall'Apple ID"), false, QStringLiteral("Da fare"),
         RodadStatus::warning, kAppleIDSettings},
        {PrepStep::findMy, QStringLiteral("Dov'è e blocco attivazione disattivati"), false, QStringLiteral("Da fare"),
         RodadStatus::warning, kAppleIDSettings},
        {PrepStep::profiles, QStringLiteral("Nessuna gestione remota o profilo"), false, QStringLiteral("Verificato"),
         RodadStatus::ok, QStringLiteral("x-apple.systempreferences:com.apple.Profiles-Settings.extension")},
        {PrepStep::bluetooth, QStringLiteral("Dispositivi Bluetooth personali scollegati"), true,
         QStringLiteral("Da fare"), RodadStatus::unknown,
         QStringLiteral("x-apple.systempreferences:com.apple.BluetoothSettings")},
        {PrepStep::erase, QStringLiteral("Inizializzazione del Mac"), true, QStringLiteral("Dopo il report"),
         RodadStatus::info, QStringLiteral("x-apple.systempreferences:com.apple.Transfer-Reset-Settings.extension")},
    };
    // Declared before the clicks, because the addresses the links open are collected here and
    // compared as one list at the end.
    RecordedWorkspace recorded;
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::prep, *model);
    const QList<PrepRowView*> rows = shown<PrepRowView>(shownPage.page);
    // The exact count protects the indexing below, where rows and cases advance together. The
    // order of the table is therefore also the order expected on the page.
    ASSERT_EQ(rows.size(), 7);
    // Grows only for rows with a link, five of the seven, in click order. The Apple ID address is
    // expected twice, once for each row that leads to it.
    std::vector<QUrl> expectedOpened;
    for (int index = 0; index < 7; ++index) {
        const Case& c = cases[index];
        PrepRowView* row = rows[index];
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(row->step(), c.step);
        EXPECT_EQ(row->title(), c.title);
        EXPECT_EQ(row->instruction(), prepStepInstruction(c.step));
        // Drawn whole, however many lines it takes.
        EXPECT_EQ(row->shownTitleLines().join(QLatin1Char(' ')), c.title);
        EXPECT_EQ(row->shownInstructionLines().join(QLatin1Char(' ')), prepStepInstruction(c.step));
        EXPECT_EQ(row->checkBox() != nullptr, c.checkbox);
        if (row->checkBox()) {
            EXPECT_FALSE(row->checkBox()->isChecked());
        }
        EXPECT_EQ(row->showsReadFromMacMark(), !c.checkbox);
        EXPECT_EQ(row->pillText(), c.state);
        EXPECT_EQ(row->pillStatus(), c.status);
        LinkButton* link = withText<LinkButton>(row, QStringLiteral("Apri Impostazioni di Sistema"));
        EXPECT_EQ(link != nullptr, !c.address.isEmpty());
        if (link) {
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            expectedOpened.push_back(QUrl(c.address));
        }
    }
    EXPECT_EQ(recorded.workspace->opened, expectedOpened);
    // The rows were compared with the result of this same function, so they would agree with
    // whatever text it returned. This line pins part of the text itself: the removal address
    // followed by a full stop.
    EXPECT_TRUE(prepStepInstruction(PrepStep::findMy).endsWith(findMyRemovalAddress() + QLatin1Char('.')));
}

TEST(PrepPage, SevenRowsSixDividersNoneAfterTheLast)
{
    auto model = readyModel(fixtures::macMiniSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::prep, *model);
    const QList<QWidget*> cards = shown<QWidget>(shownPage.page, QStringLiteral("checklistCard"));
    ASSERT_EQ(cards.size(), 1);
    QLayout* column = cards.front()->layout();
    // Seven layout items for seven rows means that a divider belongs to its row and is not an item
    // of its own.
    ASSERT_EQ(column->count(), 7);
    for (int index = 0; index < column->count(); ++index) {
        auto* row = qobject_cast<PrepRowView*>(column->itemAt(index)->widget());
        // A spacer or a nested layout has no widget and would give null here, so the test stops
        // before dereferencing it.
        ASSERT_TRUE(row) << index;
        // Rows 0 to 5 carry a divider, which makes six, and row 6 has none.
        EXPECT_EQ(row->hasDividerBelow(), index < 6) << index;
        if (index == 6) {
            EXPECT_EQ(row->step(), PrepStep::erase);
        }
    }
}

// The painted row answers the height it draws: the hairline below it, the texts inside
// it at every width, long instructions wrapping instead of being cut.
TEST(PrepPage, RowHeightFollowsWhatItDraws)
{
    const PrepRow step{PrepStep::erase, QStringLiteral("Dopo il report"), RodadStatus::info};
    PrepRowView row(step, false);
    // Without the divider the two heights measure the content alone, so the narrower one can only
    // be greater because the text wraps.
    row.setDividerBelow(false);
    const int wide = row.heightForWidth(760);
    const int narrow = row.heightForWidth(260);
    EXPECT_GT(narrow, wide);
    row.setDividerBelow(true);
    // The divider adds a fixed 21 points to the same width. The pixel checks below place the line
    // at height - 11, which leaves 10 of those points under it: in a row 100 high the line is at y
    // 89, with 90 to 99 beneath.
    EXPECT_EQ(row.heightForWidth(760), wide + 21);

    for (int width : {260, 420, 760}) {
        SCOPED_TRACE(width);
        // No layout manages this lone row, so it gets the height it asks for by hand before
        // anything is measured or drawn.
        row.resize(width, row.heightForWidth(width));
        EXPECT_EQ(row.shownInstructionLines().join(QLatin1Char(' ')), prepStepInstruction(PrepStep::erase));
        // At 260 and 420 at least two lines are required, which proves that the comparison above
        // covers wrapped text and not just a single line.
        EXPECT_GE(row.shownInstructionLines().size(), width == 760 ? 1 : 2);
        QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background. As the image starts transparent, a
        // pixel with alpha above 0 was painted by the row or its children.
        row.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The link sits below the drawn instruction, inside the row.
        auto* link = row.findChild<LinkButton*>(QStringLiteral("settingsLink"));
        ASSERT_TRUE(link);
        // Takes off the 21 points of the divider and 6 more of spacing: in a row 200 high the link
        // may reach down to y 173.
        EXPECT_LE(link->geometry().bottom(), row.height() - 21 - 6);
        // The hairline is drawn 10 points above the bottom, across the whole width.
        EXPECT_GT(qAlpha(image.pixel(width / 2, row.height() - 11)), 0);
        EXPECT_EQ(qAlpha(image.pixel(width / 2, row.height() - 1)), 0);
    }
}

TEST(PrepPage, TickingAManualStep)
{
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    // Set before the page exists, so the tick checked below comes from the model's state when the
    // page is built and not from a later change.
    model->setPrepDone({PrepStep::backup});
    ShownPage shownPage(SidebarSection::prep, *model);
    // This pointer is used again after each tick, so the test depends on the page updating its
    // rows in place instead of replacing them.
    PrepRowView* erase = rowOf(shownPage.page, PrepStep::erase);
    ASSERT_TRUE(erase && erase->checkBox());
    EXPECT_TRUE(rowOf(shownPage.page, PrepStep::backup)->checkBox()->isChecked());

    QTest::mouseClick(erase->checkBox(), Qt::LeftButton, {}, erase->checkBox()->rect().center());
    // Compares the whole set: the click has to add the new step and keep the one that was already
    // there.
    EXPECT_EQ(model->prepDone(), (std::set<PrepStep>{PrepStep::backup, PrepStep::erase}));
    EXPECT_EQ(erase->pillText(), QStringLiteral("Fatto"));
    EXPECT_EQ(erase->pillStatus(), RodadStatus::ok);

    erase->checkBox()->setChecked(false);
    EXPECT_EQ(model->prepDone(), (std::set<PrepStep>{PrepStep::backup}));
    // Unticking brings back this step's own waiting text, not the "Da fare" of the other manual
    // steps.
    EXPECT_EQ(erase->pillText(), QStringLiteral("Dopo il report"));

    // A change made elsewhere reaches the checkbox.
    model->setPrepDone({});
    EXPECT_FALSE(rowOf(shownPage.page, PrepStep::backup)->checkBox()->isChecked());
    EXPECT_EQ(rowOf(shownPage.page, PrepStep::backup)->pillText(), QStringLiteral("Da fare"));
}

TEST(PrepPage, AnalyseAgainButton)
{
    // The first run, call 0, returns the fixture as it is, and later runs mark every lock as ok.
    // That difference is what moves the findMy row from "Da fare" to "Verificato", so the test can
    // tell which snapshot the page is showing.
    BlockingJob<SystemSnapshot> collector([](int call) {
        SystemSnapshot snapshot = fixtures::macBookSnapshot();
        if (call > 0) {
            for (RodadItem& lock : snapshot.locks)
                lock.status = RodadStatus::ok;
        }
        return snapshot;
    });
    RodadModel model(collector.function(), [] { return std::vector<AppSignature>(); });
    model.analyze();
    WAIT_UNTIL(collector.started() == 1);
    collector.release();
    WAIT_UNTIL(model.snapshot() && !model.isRunning());
    model.setPrepDone({PrepStep::messages});

    ShownPage shownPage(SidebarSection::prep, model);
    auto* page = qobject_cast<PrepPage*>(shownPage.page);
    ASSERT_TRUE(page);
    QPushButton* button = page->analyzeButton();
    EXPECT_EQ(button->text(), QStringLiteral("Analizza di nuovo"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(rowOf(page, PrepStep::findMy)->pillText(), QStringLiteral("Da fare"));

    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Checked straight after the click with no waiting: the running state and the button's text
    // and enabling must change within the click itself.
    EXPECT_TRUE(model.isRunning());
    EXPECT_EQ(button->text(), QStringLiteral("Analisi in corso…"));
    EXPECT_FALSE(button->isEnabled());
    // A press that still reaches the button while running (the signal itself, since the
    // disabled button would swallow a click): nothing starts.
    emit button->clicked();
    WAIT_UNTIL(collector.started() == 2);
    // The rows keep the last snapshot's states until the new one arrives.
    EXPECT_EQ(rowOf(page, PrepStep::findMy)->pillText(), QStringLiteral("Da fare"));

    collector.release();
    WAIT_UNTIL(!model.isRunning());
    // Still two once the run has ended: the extra clicked() did not lead to a third collection.
    EXPECT_EQ(collector.started(), 2);
    EXPECT_EQ(button->text(), QStringLiteral("Analizza di nuovo"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(rowOf(page, PrepStep::findMy)->pillText(), QStringLiteral("Verificato"));
    // A new analysis keeps the operator's ticks.
    EXPECT_TRUE(rowOf(page, PrepStep::messages)->checkBox()->isChecked());
}

} // namespace
