#include "app/components/Divider.h"
#include "app/components/StatusPill.h"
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
    RecordedWorkspace recorded;
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::prep, *model);
    const QList<PrepRowView*> rows = shown<PrepRowView>(shownPage.page);
    ASSERT_EQ(rows.size(), 7);
    std::vector<QUrl> expectedOpened;
    for (int index = 0; index < 7; ++index) {
        const Case& c = cases[index];
        PrepRowView* row = rows[index];
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(row->step(), c.step);
        EXPECT_TRUE(labelTexts(row).contains(c.title));
        EXPECT_TRUE(labelTexts(row).contains(prepStepInstruction(c.step)));
        EXPECT_EQ(row->checkBox() != nullptr, c.checkbox);
        if (row->checkBox()) {
            EXPECT_FALSE(row->checkBox()->isChecked());
        }
        EXPECT_EQ(shown<QWidget>(row, QStringLiteral("readFromMacMark")).size(), c.checkbox ? 0 : 1);
        EXPECT_EQ(row->pill()->text(), c.state);
        EXPECT_EQ(row->pill()->status(), c.status);
        LinkButton* link = withText<LinkButton>(row, QStringLiteral("Apri Impostazioni di Sistema"));
        EXPECT_EQ(link != nullptr, !c.address.isEmpty());
        if (link) {
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
            expectedOpened.push_back(QUrl(c.address));
        }
    }
    EXPECT_EQ(recorded.workspace->opened, expectedOpened);
    EXPECT_TRUE(prepStepInstruction(PrepStep::findMy).endsWith(findMyRemovalAddress() + QLatin1Char('.')));
}

TEST(PrepPage, SevenRowsSixDividersNoneAfterTheLast)
{
    auto model = readyModel(fixtures::macMiniSnapshot());
    ASSERT_TRUE(model);
    ShownPage shownPage(SidebarSection::prep, *model);
    const QList<QWidget*> cards = shown<QWidget>(shownPage.page, QStringLiteral("checklistCard"));
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(shown<Divider>(cards.front()).size(), 6);
    QLayout* column = cards.front()->layout();
    auto* last = qobject_cast<PrepRowView*>(column->itemAt(column->count() - 1)->widget());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->step(), PrepStep::erase);
}

TEST(PrepPage, TickingAManualStep)
{
    auto model = readyModel(fixtures::macBookSnapshot());
    ASSERT_TRUE(model);
    model->setPrepDone({PrepStep::backup});
    ShownPage shownPage(SidebarSection::prep, *model);
    PrepRowView* erase = rowOf(shownPage.page, PrepStep::erase);
    ASSERT_TRUE(erase && erase->checkBox());
    EXPECT_TRUE(rowOf(shownPage.page, PrepStep::backup)->checkBox()->isChecked());

    QTest::mouseClick(erase->checkBox(), Qt::LeftButton, {}, erase->checkBox()->rect().center());
    EXPECT_EQ(model->prepDone(), (std::set<PrepStep>{PrepStep::backup, PrepStep::erase}));
    EXPECT_EQ(erase->pill()->text(), QStringLiteral("Fatto"));
    EXPECT_EQ(erase->pill()->status(), RodadStatus::ok);

    erase->checkBox()->setChecked(false);
    EXPECT_EQ(model->prepDone(), (std::set<PrepStep>{PrepStep::backup}));
    EXPECT_EQ(erase->pill()->text(), QStringLiteral("Dopo il report"));

    // A change made elsewhere reaches the checkbox.
    model->setPrepDone({});
    EXPECT_FALSE(rowOf(shownPage.page, PrepStep::backup)->checkBox()->isChecked());
    EXPECT_EQ(rowOf(shownPage.page, PrepStep::backup)->pill()->text(), QStringLiteral("Da fare"));
}

TEST(PrepPage, AnalyseAgainButton)
{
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
    EXPECT_EQ(rowOf(page, PrepStep::findMy)->pill()->text(), QStringLiteral("Da fare"));

    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(model.isRunning());
    EXPECT_EQ(button->text(), QStringLiteral("Analisi in corso…"));
    EXPECT_FALSE(button->isEnabled());
    // A press that still reaches the button while running (the signal itself, since the
    // disabled button would swallow a click): nothing starts.
    emit button->clicked();
    WAIT_UNTIL(collector.started() == 2);
    // The rows keep the last snapshot's states until the new one arrives.
    EXPECT_EQ(rowOf(page, PrepStep::findMy)->pill()->text(), QStringLiteral("Da fare"));

    collector.release();
    WAIT_UNTIL(!model.isRunning());
    EXPECT_EQ(collector.started(), 2);
    EXPECT_EQ(button->text(), QStringLiteral("Analizza di nuovo"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(rowOf(page, PrepStep::findMy)->pill()->text(), QStringLiteral("Verificato"));
    // A new analysis keeps the operator's ticks.
    EXPECT_TRUE(rowOf(page, PrepStep::messages)->checkBox()->isChecked());
}

} // namespace
