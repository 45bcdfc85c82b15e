/*
 * Drives the application shell through its real windows and checks what the operator meets, from
 * the acceptance sheet to menus, sidebar, detail pane, alerts and the end of the event loop. Tests
 * start with launch(), which builds the application around a model whose jobs block in m_collector
 * and m_scanner. A test can therefore look at the state during an analysis, then call release()
 * and wait with WAIT_UNTIL until the result has come in. Settings, dialogs and the count in
 * m_analyses belong to the fixture, so what one test stores or counts does not reach the next.
 */
#include "app/AnalysisPlaceholder.h"
#include "app/AppCommands.h"
#include "app/ContentView.h"
#include "app/DetailView.h"
#include "app/EULAAcceptanceView.h"
#include "app/LegalDocument.h"
#include "app/LegalWindowView.h"
#include "app/SidebarView.h"
#include "app/VexoRodadApp.h"
#include "app/components/CapsuleButton.h"
#include "app/components/Page.h"
#include "engine/ModelFakes.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// One problem and one good reading give the sidebar test two different outcomes; the item under
// locks is what makes that row show RodadStatus::problem.
SystemSnapshot sampleSnapshot()
{
    SystemSnapshot snapshot = makeSnapshot(false);
    snapshot.locks = {makeItem(QStringLiteral("Blocco attivazione"), RodadStatus::problem)};
    snapshot.security = {makeItem(QStringLiteral("FileVault"), RodadStatus::ok)};
    return snapshot;
}

// The application with a model whose analysis and scan wait for the test.
class ShellTest : public ::testing::Test {
protected:
    // The path has to be set before the first QSettings object is made, because setPath does not
    // affect objects that already exist.
    void SetUp() override
    {
        // The user defaults live in a folder of this test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        // m_config lasts as long as the fixture, so a second SetUp() within one test finds the
        // same folder again. Without clearing it, the version stored by the first round would
        // decide the second.
        QSettings().clear();
        // Alerts are recorded in m_dialogs, where a test can count and read them.
        Dialogs::setShared(m_dialogs);
    }

    // The order matters: the jobs are let go first, so that no run is still blocked when the
    // application and its model are destroyed. Calling this twice is harmless, since the second
    // reset() finds an empty pointer.
    void TearDown() override
    {
        // Far more permits than the tests start runs, so the exact number still waiting need not
        // be known.
        m_collector.release(1000);
        m_scanner.release(1000);
        m_app.reset();
        // Objects handed to deleteLater() go away when this event is delivered. Sending it here
        // removes them before the next launch, instead of leaving them among the top-level widgets
        // that LegalWindowIsSingleAndArchiveOpensNothingYet counts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns once the window is exposed and the start has taken its course: an analysis is
    // running or the sheet is up. An empty storedVersion leaves the key unset, which is the state
    // of a first start.
    ContentView* launch(const QString& storedVersion = QString())
    {
        if (!storedVersion.isEmpty())
            QSettings().setValue(QLatin1String(kAcceptedLegalVersionKey), storedVersion);
        // The signal is connected inside the factory, before the application receives the model,
        // so an analysis started right at launch is counted too. The model is also the context
        // object, which ends the connection when it is destroyed.
        m_app = std::make_unique<VexoRodadApp>(HelpLinks::fromBuild(), [this] {
            auto model = std::make_unique<RodadModel>(m_collector.function(), m_scanner.function());
            // Counts the analyses started: isRunning going from false to true.
            QObject::connect(model.get(), &RodadModel::isRunningChanged, model.get(), [this, m = model.get()] {
                if (m->isRunning())
                    ++m_analyses;
            });
            return model;
        });
        ContentView* window = m_app->start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        // The gate and the launch task follow the first frame.
        const bool accepted = storedVersion == QLatin1String(kAcceptedLegalVersion);
        // The awaited outcome depends on the stored version. With "1.1", the version that
        // accepting stores, the analysis starts by itself; with "1.0" or nothing the sheet
        // appears, and waiting for an analysis would time out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return accepted ? m_analyses > 0 : window->acceptanceSheet() != nullptr; }));
        return window;
    }

    // Valid after launch(), since m_app is null until then.
    RodadModel& model() { return m_app->model(); }
    // Reads through a new QSettings object, so a test sees what was stored and not a value kept by
    // the application.
    QString storedVersion() const { return QSettings().value(QLatin1String(kAcceptedLegalVersionKey)).toString(); }

    QTemporaryDir m_config;
    std::shared_ptr<ScriptedDialogs> m_dialogs = std::make_shared<ScriptedDialogs>();
    // Both jobs are declared before m_app and so are destroyed after it: the model works with
    // functions obtained from them.
    BlockingJob<SystemSnapshot> m_collector{[](int) { return sampleSnapshot(); }};
    BlockingJob<std::vector<AppSignature>> m_scanner{[](int) { return std::vector<AppSignature>{}; }};
    std::unique_ptr<VexoRodadApp> m_app;
    // Not reset by SetUp(), so it adds up over every launch within one test.
    int m_analyses = 0;
};

TEST_F(ShellTest, FirstStartShowsTheSheetAndStartsNoAnalysis)
{
    // A missing version and an outdated one must both lead to the sheet.
    for (const QString& stored : {QString(), QStringLiteral("1.0")}) {
        SCOPED_TRACE(stored.toStdString());
        ContentView* window = launch(stored);
        ASSERT_NE(window->acceptanceSheet(), nullptr);
        EXPECT_TRUE(window->acceptanceSheet()->isVisible());
        EXPECT_EQ(m_analyses, 0);
        // m_analyses follows the model's signal, while started() counts the runs of the job
        // itself; together they rule out a run that one of them would miss.
        EXPECT_EQ(m_collector.started(), 0);
        ASSERT_NE(window->detail()->placeholder(), nullptr);
        EXPECT_EQ(window->detail()->placeholder()->title(), QStringLiteral("Pronto per la verifica"));
        // The analyse command does not depend on acceptance, whereas the export needs readings and
        // is off until a snapshot exists.
        EXPECT_TRUE(m_app->commands().analyze->isEnabled());
        EXPECT_FALSE(m_app->commands().exportReport->isEnabled());
        // The framework sets a fixture up once per test, so the second round gets its fresh
        // application by hand. The last SetUp() leaves a valid state for the framework's own
        // TearDown().
        TearDown();
        SetUp();
    }
}

TEST_F(ShellTest, AcceptingStoresTheVersionAndStartsOneAnalysis)
{
    ContentView* window = launch();
    EULAAcceptanceView* sheet = window->acceptanceSheet();
    ASSERT_NE(sheet, nullptr);
    // The checks below follow without any waiting: storing the version, removing the sheet and
    // starting the analysis all happen while the click is handled.
    QTest::mouseClick(sheet->acceptButton(), Qt::LeftButton);
    EXPECT_EQ(storedVersion(), QStringLiteral("1.1"));
    EXPECT_EQ(window->acceptanceSheet(), nullptr);
    EXPECT_TRUE(model().isRunning());
    EXPECT_EQ(window->detail()->placeholder()->title(), QStringLiteral("Sto leggendo i dati del Mac\u2026"));

    // Lets the blocked run return its snapshot, which replaces the placeholder with the overview
    // page.
    m_collector.release();
    WAIT_UNTIL(model().snapshot().has_value());
    EXPECT_EQ(window->detail()->placeholder(), nullptr);
    EXPECT_EQ(window->detail()->shownSection(), SidebarSection::overview);
    // Counted at the end, so a second analysis started by the arrival of the readings would show
    // up as 2.
    EXPECT_EQ(m_analyses, 1);
    EXPECT_EQ(m_collector.started(), 1);
}

// An acceptance that cannot be read is asked again, and the sheet says why; accepting
// still lets the operator work in this session.
TEST_F(ShellTest, AnUnreadableSettingsFileAsksAgainSayingWhy)
{
    // The path below the settings folder is made of the organisation name and the application
    // name.
    const QString file = m_config.filePath(QStringLiteral("Vexo Tech Lab/Vexo Rodad.conf"));
    QFile::remove(file);
    // A folder now stands where the settings file belongs, so opening it as a file fails. Any
    // plain file of that name has to be removed first, or mkpath would fail.
    ASSERT_TRUE(QDir().mkpath(file));
    ContentView* window = launch();
    EULAAcceptanceView* sheet = window->acceptanceSheet();
    ASSERT_NE(sheet, nullptr);
    QLabel* note = sheet->settingsNote();
    EXPECT_TRUE(note->isVisible());
    // A label can count as visible and still have been given no room by the layout, so the height
    // is checked as well.
    EXPECT_GT(note->height(), 0);
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Il file delle impostazioni"))) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QStringLiteral("Vexo Rodad.conf"))) << note->text().toStdString();

    QTest::mouseClick(sheet->acceptButton(), Qt::LeftButton);
    EXPECT_EQ(window->acceptanceSheet(), nullptr);
    EXPECT_TRUE(model().isRunning());
}

// The counterpart of the unreadable file: "1.0" can be read and is merely outdated, so the sheet
// appears without an explanation.
TEST_F(ShellTest, AReadableSettingsFileShowsNoNoteOnTheSheet)
{
    ContentView* window = launch(QStringLiteral("1.0"));
    ASSERT_NE(window->acceptanceSheet(), nullptr);
    EXPECT_FALSE(window->acceptanceSheet()->settingsNote()->isVisible());
}

TEST_F(ShellTest, WithTheVersionStoredTheAnalysisStartsByItself)
{
    ContentView* window = launch(QStringLiteral("1.1"));
    EXPECT_EQ(window->acceptanceSheet(), nullptr);
    EXPECT_TRUE(model().isRunning());
    EXPECT_EQ(m_analyses, 1);
    m_collector.release();
    WAIT_UNTIL(model().snapshot().has_value());
    // Repeated after the snapshot is in, to show that finishing an analysis does not set off
    // another.
    EXPECT_EQ(m_analyses, 1);
}

TEST_F(ShellTest, EscapeLeavesTheSheetAndStoresNothing)
{
    ContentView* window = launch();
    // The two usual ways of dismissing a window are tried one after the other, and neither may
    // count as an answer.
    QTest::keyClick(window->acceptanceSheet(), Qt::Key_Escape);
    window->acceptanceSheet()->close();
    // Gives queued events time to run; a sheet that closes a moment later would otherwise go
    // unnoticed.
    QTest::qWait(10);
    ASSERT_NE(window->acceptanceSheet(), nullptr);
    EXPECT_TRUE(window->acceptanceSheet()->isVisible());
    EXPECT_TRUE(storedVersion().isEmpty());
    EXPECT_FALSE(model().isRunning());
}

TEST_F(ShellTest, MenusAndToolbarFollowTheAnalysis)
{
    ContentView* window = launch(QStringLiteral("1.1"));
    const AppCommands& commands = m_app->commands();
    // Menu actions and toolbar buttons must agree, so each flag is checked on both. The archive
    // takes no flag because it has to stay enabled in every phase.
    auto expectEnabled = [&](bool newRodad, bool analyze, bool exportReport) {
        EXPECT_EQ(commands.newRodad->isEnabled(), newRodad);
        EXPECT_EQ(commands.analyze->isEnabled(), analyze);
        EXPECT_EQ(commands.exportReport->isEnabled(), exportReport);
        EXPECT_EQ(window->analyzeButton()->isEnabled(), analyze);
        EXPECT_EQ(window->exportButton()->isEnabled(), exportReport);
        EXPECT_TRUE(commands.archive->isEnabled());
        EXPECT_TRUE(window->archiveButton()->isEnabled());
    };
    {
        SCOPED_TRACE("first analysis");
        expectEnabled(false, false, false);
    }
    m_collector.release();
    // The scan is still blocked at this point, which holds the model in the phase where the
    // analysis is over and applications are being scanned.
    WAIT_UNTIL(!model().isRunning());
    ASSERT_TRUE(model().isScanningApps());
    {
        SCOPED_TRACE("application scan");
        expectEnabled(true, true, true);
    }
    // During a re-analysis the export stays on, unlike in the first analysis, because the earlier
    // snapshot is still there to report on.
    commands.analyze->trigger();
    {
        SCOPED_TRACE("re-analysis");
        EXPECT_TRUE(model().isRunning());
        expectEnabled(false, false, true);
    }
    m_collector.release();
    // Two permits, as the scan that follows the first analysis was never released and the second
    // analysis brings its own.
    m_scanner.release(2);
    WAIT_UNTIL(!model().isRunning() && !model().isScanningApps());
    window->analyzeButton()->trigger();
    EXPECT_TRUE(model().isRunning());
    // One analysis from the launch, one from the menu and one from the toolbar.
    EXPECT_EQ(m_analyses, 3);
}

TEST_F(ShellTest, SidebarShowsIconsOnlyWithASnapshotAndNeverForOverviewAndReport)
{
    ContentView* window = launch(QStringLiteral("1.1"));
    // The first analysis is still blocked, so there is no snapshot and no row may show a status.
    for (SidebarSection section : kAllSections)
        EXPECT_EQ(window->sidebar()->shownStatus(section), std::nullopt);
    m_collector.release();
    WAIT_UNTIL(model().snapshot().has_value());
    for (SidebarSection section : kAllSections)
        EXPECT_EQ(window->sidebar()->shownStatus(section), model().status(section)) << rawValue(section).toStdString();
    // The loop above only compares the sidebar with the model and would pass if both were wrong in
    // the same way; these lines pin the expected values themselves.
    EXPECT_EQ(window->sidebar()->shownStatus(SidebarSection::overview), std::nullopt);
    EXPECT_EQ(window->sidebar()->shownStatus(SidebarSection::report), std::nullopt);
    EXPECT_EQ(window->sidebar()->shownStatus(SidebarSection::battery), std::nullopt);   // no battery
    EXPECT_EQ(window->sidebar()->shownStatus(SidebarSection::locks), RodadStatus::problem);
}

TEST_F(ShellTest, SidebarSelectionAndDetailPage)
{
    ContentView* window = launch(QStringLiteral("1.1"));
    m_collector.release();
    WAIT_UNTIL(model().snapshot().has_value());
    // Selects through the list widget, so the path from sidebar to model to detail pane is
    // covered, and not just the model's setter.
    window->sidebar()->list()->setCurrentItem(window->sidebar()->row(SidebarSection::security));
    EXPECT_EQ(model().section(), SidebarSection::security);
    QWidget* page = window->detail()->content();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("securityPage"));
    ASSERT_NE(page->findChild<Page*>(), nullptr);
    EXPECT_EQ(page->findChild<Page*>()->title(), QStringLiteral("Sicurezza"));

    // Without a selection the pane falls back to the overview page.
    model().setSection(std::nullopt);
    page = window->detail()->content();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("overviewPage"));

    // A re-analysis keeps the page; only a new inspection brings the placeholder back.
    model().setSection(SidebarSection::tests);
    // The pointer is compared later, not the object name, so a rebuilt page of the same kind would
    // fail the test.
    QWidget* shown = window->detail()->content();
    model().analyze();
    EXPECT_EQ(window->detail()->content(), shown);
    m_collector.release();
    // Waits for the run to end and not for a snapshot: the earlier one is still present, and that
    // condition would hold at once.
    WAIT_UNTIL(!model().isRunning());
    // Drops the readings and starts an analysis, which is why the placeholder comes back in its
    // running state. TearDown() releases that run.
    model().startNewRodad();
    ASSERT_NE(window->detail()->placeholder(), nullptr);
    EXPECT_TRUE(window->detail()->placeholder()->isRunning());
}

// The pane builds a section's page when that section is shown, never ahead: before the first
// frame it holds the placeholder alone, and a page chosen later (by click or keys) is built then.
TEST_F(ShellTest, ASectionsPageIsBuiltOnlyWhenTheSectionIsShown)
{
    // Records the sections in the order in which their pages are requested.
    std::vector<SidebarSection> built;
    // The hook notes the request and returns null, upon which the pane builds its regular page;
    // the object names checked below depend on that.
    DetailView::setSectionPageMaker([&built](SidebarSection section, RodadModel&) -> QWidget* {
        built.push_back(section);
        return nullptr;
    });
    // The hook is static and holds a reference to the local vector. The destructor removes it even
    // when an ASSERT leaves the test early, and runs before the vector is destroyed.
    struct Unplug {
        ~Unplug() { DetailView::setSectionPageMaker({}); }
    } unplug;
    ContentView* window = launch(QStringLiteral("1.1"));
    // launch() has already waited for the window to be exposed, so the first frame came and went
    // without building a page.
    EXPECT_TRUE(built.empty());
    ASSERT_NE(window->detail()->placeholder(), nullptr);
    m_collector.release();
    WAIT_UNTIL(model().snapshot().has_value());
    EXPECT_EQ(built, std::vector<SidebarSection>{SidebarSection::overview});

    QListWidget* list = window->sidebar()->list();
    list->setCurrentItem(window->sidebar()->row(SidebarSection::security));
    EXPECT_EQ(built, (std::vector<SidebarSection>{SidebarSection::overview, SidebarSection::security}));
    QWidget* page = window->detail()->content();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("securityPage"));
    // Building late must not leave the page hidden or without a size.
    WAIT_UNTIL(page->isVisible() && !page->size().isEmpty());

    // The keys move to the next section, whose page is built then.
    list->setFocus();
    // Down moves from security to the row below it, startup.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(model().section(), SidebarSection::startup);
    EXPECT_EQ(built.back(), SidebarSection::startup);
    EXPECT_EQ(window->detail()->content()->objectName(), QStringLiteral("startupPage"));
    // Overview, security and startup, each built once.
    EXPECT_EQ(built.size(), 3u);
}

TEST_F(ShellTest, BehindTheSheetTheContentIsBlockedButTheMenuCommandsWork)
{
    ContentView* window = launch();
    EULAAcceptanceView* sheet = window->acceptanceSheet();
    ASSERT_NE(sheet, nullptr);
    // Shortcuts are matched against the active window, so the sheet has to be active before Ctrl+R
    // is sent to it.
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));

    // The window's own controls take no input while the sheet is up.
    QTest::mouseClick(window->detail()->placeholder()->startButton(), Qt::LeftButton);
    // The same click starts an analysis in PlaceholderButtonStartsTheAnalysis once the sheet is
    // hidden, so a count of 0 means that the sheet held it back.
    EXPECT_EQ(m_analyses, 0);

    // The menu command's shortcut works from the sheet.
    QTest::keyClick(sheet, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(model().isRunning());
    EXPECT_EQ(m_analyses, 1);
    // Starting an analysis from the menu does not stand for acceptance.
    EXPECT_TRUE(sheet->isVisible());

    // And the menu bar takes clicks: its menu opens.
    QMenuBar* bar = window->menuBar();
    QAction* check = nullptr;
    for (QAction* menu : bar->actions()) {
        if (menu->text() == QStringLiteral("Verifica"))
            check = menu;
    }
    ASSERT_NE(check, nullptr);
    // A menu title is not a widget of its own, so the click goes to the bar at the centre of the
    // rectangle it reserves for that action.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(check).center());
    WAIT_UNTIL(check->menu()->isVisible());
    // An open popup would get in the way of the clicks that follow.
    check->menu()->close();

    // The readings arrive behind the sheet; the sidebar still takes no click.
    m_collector.release();
    WAIT_UNTIL(model().snapshot().has_value());
    QListWidget* list = window->sidebar()->list();
    // visualItemRect() is given in viewport coordinates, hence the clicks on viewport(). The point
    // is used twice: ignored now, effective after acceptance.
    const QPoint security = list->visualItemRect(window->sidebar()->row(SidebarSection::security)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, security);
    EXPECT_EQ(model().section(), SidebarSection::overview);

    // Once accepted, the content takes input again.
    QTest::mouseClick(sheet->acceptButton(), Qt::LeftButton);
    EXPECT_EQ(window->acceptanceSheet(), nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, security);
    EXPECT_EQ(model().section(), SidebarSection::security);
}

TEST_F(ShellTest, QuitEndsTheApplicationWhileTheSheetIsUp)
{
    launch();
    // Delayed until exec() runs, because a quit requested before the event loop starts would have
    // nothing to end.
    QTimer::singleShot(0, [this] { m_app->commands().quit->trigger(); });
    QTimer safety;
    safety.setSingleShot(true);
    // If quitting fails, the loop ends with 7 after a minute: the test then fails on the exit code
    // instead of hanging.
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    safety.start(60000);
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(ShellTest, PlaceholderButtonStartsTheAnalysis)
{
    ContentView* window = launch();
    window->acceptanceSheet()->hide();   // out of the way of the click; acceptance is not what is tested here
    QTest::mouseClick(window->detail()->placeholder()->startButton(), Qt::LeftButton);
    EXPECT_TRUE(model().isRunning());
    EXPECT_EQ(m_analyses, 1);
}

// An error set in the model becomes an alert, after which the model's message returns to empty.
TEST_F(ShellTest, AlertShowsTheErrorMessageAndClearsIt)
{
    launch(QStringLiteral("1.1"));
    model().setErrorMessage(QStringLiteral("Queste immagini non si possono leggere: a.txt."));
    WAIT_UNTIL(!model().errorMessage().has_value());
    ASSERT_EQ(m_dialogs->alerts.size(), 1u);
    EXPECT_EQ(m_dialogs->alerts[0].first, QStringLiteral("Attenzione"));
    EXPECT_EQ(m_dialogs->alerts[0].second, QStringLiteral("Queste immagini non si possono leggere: a.txt."));
    // The same text again must give a second alert. Clearing the message in between is what makes
    // the repetition count as a change.
    model().setErrorMessage(QStringLiteral("Queste immagini non si possono leggere: a.txt."));
    WAIT_UNTIL(!model().errorMessage().has_value());
    EXPECT_EQ(m_dialogs->alerts.size(), 2u);
}

TEST_F(ShellTest, WindowGeometry)
{
    ContentView* window = launch(QStringLiteral("1.1"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vexo Rodad"));
    EXPECT_EQ(window->minimumSize(), QSize(860, 580));
    EXPECT_EQ(window->sidebar()->minimumWidth(), 210);
    EXPECT_EQ(window->sidebar()->maximumWidth(), 280);
    // The opening width lies between the two limits above, so neither of them has cut it.
    EXPECT_EQ(window->sidebar()->width(), 232);
    EXPECT_EQ(window->archiveButton()->text(), QStringLiteral("Archivio report"));
    EXPECT_EQ(window->analyzeButton()->text(), QStringLiteral("Analizza di nuovo"));
    EXPECT_EQ(window->exportButton()->text(), QStringLiteral("Crea report PDF"));
    // The native form of a shortcut differs between platforms, so the expected text is derived and
    // not written out.
    const QString shortcut = QKeySequence(QStringLiteral("Ctrl+R")).toString(QKeySequence::NativeText);
    EXPECT_EQ(window->analyzeButton()->toolTip(), QStringLiteral("Rileggi i dati del Mac (") + shortcut + ")");
}

TEST_F(ShellTest, LegalWindowIsSingleAndArchiveOpensNothingYet)
{
    launch(QStringLiteral("1.1"));
    m_app->commands().legal->trigger();
    QWidget* legal = m_app->windows().window(QStringLiteral("legal"));
    ASSERT_NE(qobject_cast<LegalWindowView*>(legal), nullptr);
    // A second request must bring back the window that is already open, compared by its address.
    m_app->commands().legal->trigger();
    EXPECT_EQ(m_app->windows().window(QStringLiteral("legal")), legal);
    int legalWindows = 0;
    // Looks at the real top-level widgets too, since a duplicate the window registry does not know
    // about would escape the check above.
    for (QWidget* top : QApplication::topLevelWidgets())
        legalWindows += qobject_cast<LegalWindowView*>(top) && top->isVisible() ? 1 : 0;
    EXPECT_EQ(legalWindows, 1);

    // The legal window is included in this number, so any window opened by the next two commands
    // would raise it.
    const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
    m_app->commands().archive->trigger();
    m_app->commands().settings->trigger();
    EXPECT_EQ(m_app->windows().window(QStringLiteral("archive")), nullptr);
    EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
}

// Closing the main window alone must not end the application while the legal window is open;
// closing that one as well must end it with code 0.
TEST_F(ShellTest, ClosingTheLastWindowEndsTheApplication)
{
    ContentView* window = launch(QStringLiteral("1.1"));
    m_app->commands().legal->trigger();
    QWidget* legal = m_app->windows().window(QStringLiteral("legal"));
    bool runningAfterMainClosed = false;
    // Both timers fire inside exec(), while the captured locals are still alive. The second waits
    // 50 ms, time enough for a wrong exit after the first close to take effect.
    QTimer::singleShot(0, window, [&] {
        window->close();
        QTimer::singleShot(50, legal, [&] {
            runningAfterMainClosed = true;
            legal->close();
        });
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    safety.start(60000);
    EXPECT_EQ(QApplication::exec(), 0);
    // The exit code alone would also be 0 if the first close had ended the loop; the flag shows
    // that it was still running by then.
    EXPECT_TRUE(runningAfterMainClosed);
}

} // namespace
