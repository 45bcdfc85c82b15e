/*
 * Runs the whole application on a fake model and checks that menu commands are reached from any of
 * the text fields tried, and that an export starts only after the press that asked for it has
 * returned. The fixture scripts the dialogs and swaps the report exporter for a counter, so no
 * test writes a report. Tests send keys or trigger actions, then look at signals, at the counter
 * and at the text left in the fields. Because the export starts later, from the event loop, the
 * counter is waited for and not read straight after a trigger.
 */
#include "app/ContentView.h"
#include "app/LegalDocument.h"
#include "app/LegalTextView.h"
#include "app/LegalWindowView.h"
#include "app/VexoRodadApp.h"
#include "app/pages/CosmeticEntryRow.h"
#include "engine/ModelFakes.h"
#include "platform/Dialogs.h"
#include "support/PageFixtures.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// The application, its analysis done and its legal documents accepted, with the main
// window active on the cosmetic page.
class MenuShortcuts : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        QSettings().clear();
        // Written after clear(), which would erase it, and before the application is built and
        // started.
        QSettings().setValue(QLatin1String(kAcceptedLegalVersionKey), QLatin1String(kAcceptedLegalVersion));
        Dialogs::setShared(std::make_shared<ScriptedDialogs>());
        m_app = std::make_unique<VexoRodadApp>(HelpLinks::fromBuild(),
                                               [] { return readyModel(fixtures::macBookSnapshot()); });
        m_app->setReportExporter([this](RodadModel&) { ++m_exports; });
        m_window = m_app->start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        activate(m_window);
        // The cosmetic page holds the note fields. Its rows are waited for because entryNote()
        // takes the front of the list, which is undefined when the list is empty.
        m_app->model().setSection(SidebarSection::cosmetic);
        WAIT_UNTIL(!m_window->findChildren<CosmeticEntryRow*>().isEmpty());
    }
    void TearDown() override
    {
        // The application goes first, while the counter its exporter writes to still exists. No
        // event loop runs between tests, so objects released with deleteLater() are flushed by
        // hand and do not linger into the next test.
        m_app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void activate(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QLineEdit* entryNote() const { return m_window->findChildren<CosmeticEntryRow*>().front()->noteField(); }
    QPlainTextEdit* customerNotes() const
    {
        return m_window->findChild<QPlainTextEdit*>(QStringLiteral("customerNotes"));
    }
    QWidget* toolbarButton(QAction* action) const
    {
        return m_window->findChild<QToolBar*>()->widgetForAction(action);
    }

    QTemporaryDir m_config;
    std::unique_ptr<VexoRodadApp> m_app;
    ContentView* m_window = nullptr;
    int m_exports = 0;
};

// QPlainTextEdit does not derive from QTextEdit, so it needs its own branch. Anything that is
// neither of the first two must be a QTextEdit: for another widget the last cast is null and the
// call crashes.
QString textOf(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    if (auto* editor = qobject_cast<QPlainTextEdit*>(field))
        return editor->toPlainText();
    return qobject_cast<QTextEdit*>(field)->toPlainText();
}

// Three fields times five shortcuts make fifteen key presses. A focused text field sees a key
// before the shortcut system and may claim it as an editing key, so each kind of field is tried.
TEST_F(MenuShortcuts, EveryCommandShortcutWorksWithTheFocusInEachKindOfTextField)
{
    AppCommands& commands = m_app->commands();
    // Only whether the command is reached counts here: nothing runs behind it.
    for (QAction* action : {commands.exportReport, commands.analyze, commands.newRodad, commands.archive,
                            commands.settings})
        QObject::disconnect(action, &QAction::triggered, m_app.get(), nullptr);
    struct Shortcut {
        const char* keys;
        QAction* command;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Shortcut shortcuts[] = {
        {"Ctrl+E", commands.exportReport, Qt::Key_E, Qt::ControlModifier},
        {"Ctrl+R", commands.analyze, Qt::Key_R, Qt::ControlModifier},
        {"Ctrl+N", commands.newRodad, Qt::Key_N, Qt::ControlModifier},
        {"Ctrl+Shift+A", commands.archive, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+,", commands.settings, Qt::Key_Comma, Qt::ControlModifier},
    };

    // Both editable fields get some text first, so that a key which deletes or replaces it shows
    // up in the comparison at the end of each round.
    QTest::keyClicks(entryNote(), QStringLiteral("Graffio sul coperchio"));
    QTest::keyClicks(customerNotes(), QStringLiteral("Come nuovo"));
    m_app->windows().open(QStringLiteral("legal"));
    auto* legal = qobject_cast<LegalWindowView*>(m_app->windows().window(QStringLiteral("legal")));
    ASSERT_NE(legal, nullptr);
    struct Field {
        const char* kind;
        QWidget* field;
    };
    const Field fields[] = {
        {"line edit (a cosmetic note)", entryNote()},
        {"text editor (notes for the customer)", customerNotes()},
        {"read-only document in another window", legal->textView()},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.kind);
        activate(field.field->window());
        field.field->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(field.field->hasFocus());
        const QString text = textOf(field.field);
        for (const Shortcut& shortcut : shortcuts) {
            SCOPED_TRACE(shortcut.keys);
            // A new spy for each shortcut starts from zero. Exactly one signal rules out both a
            // key swallowed by the field and a command fired twice.
            QSignalSpy triggered(shortcut.command, &QAction::triggered);
            QTest::keyClick(field.field, shortcut.key, shortcut.modifiers);
            EXPECT_EQ(triggered.count(), 1);
            EXPECT_TRUE(field.field->hasFocus());
        }
        // The field did not act on the keys either.
        EXPECT_EQ(textOf(field.field), text);
    }
}

TEST_F(MenuShortcuts, CtrlEWhileTypingANoteCreatesTheReport)
{
    QLineEdit* note = entryNote();
    note->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(note, QStringLiteral("Graffio"));
    QTest::keyClick(note, Qt::Key_E, Qt::ControlModifier);
    WAIT_UNTIL(m_exports == 1);
    EXPECT_EQ(note->text(), QStringLiteral("Graffio"));
    // The note has reached the model although the field never lost the focus.
    EXPECT_EQ(m_app->model().cosmetic().entries.front().note, QStringLiteral("Graffio"));
}

TEST_F(MenuShortcuts, PressingCreateReportAnswersBeforeTheSavePanelOpens)
{
    QWidget* button = toolbarButton(m_window->exportButton());
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press has returned and the export (with its modal panel) has not started yet.
    EXPECT_EQ(m_exports, 0);
    WAIT_UNTIL(m_exports == 1);

    // trigger() emits before it returns, so a count still at 1 shows that this route defers the
    // export as well.
    m_app->commands().exportReport->trigger();
    EXPECT_EQ(m_exports, 1);
    WAIT_UNTIL(m_exports == 2);
}

} // namespace
