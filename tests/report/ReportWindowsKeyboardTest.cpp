/*
 * Drives the settings and archive windows as a keyboard, a wheel or an assistive tool would. The
 * fixture clears the shop settings, installs scripted dialogs and writes one archive card to disk,
 * then each test opens the windows it needs on the shared archive. Keys and wheel turns go to real
 * widgets, which need an active window and often the focus, so the tests activate the window
 * first. The export is followed from the press to the file it leaves.
 */
#include "ArchiveTestSupport.h"
#include "ReportTestSupport.h"

#include "engine/ModelFakes.h"
#include "platform/Dialogs.h"
#include "report/archive/ArchiveView.h"
#include "report/archive/ReportArchive.h"
#include "report/settings/SettingsView.h"
#include "support/Accessibility.h"
#include "support/TempTree.h"
#include "support/WheelInput.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

class ReportWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShopSettings();
        Dialogs::setShared(m_dialogs);
        // Writes the card straight to disk, without going through the archive object. It is the
        // one entry the wheel test expects to see.
        m_tree.write(QStringLiteral("Archivio/VXR-20260301-A2C4/scheda.json"),
                     encodeArchiveCard(archivetest::sampleEntry(QStringLiteral("VXR-20260301-A2C4"),
                                                                archivetest::utc(2026, 3, 1))));
    }
    void TearDown() override { resetShopSettings(); }

    // The assertion inside returns from this helper only, not from the test that called it, and it
    // needs a function returning void.
    static void showActive(QWidget* window)
    {
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs = std::make_shared<ScriptedDialogs>();
    // Declared before the archive because members are built in this order, and the archive's path
    // is taken from the tree.
    TempTree m_tree;
    ReportArchive m_archive{m_tree.path(QStringLiteral("Archivio"))};
};

TEST_F(ReportWindows, SettingsIsAWindowToAssistiveTools)
{
    SettingsView settings(m_archive);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    accessibletest::expectAccessibleWindow(&settings, QStringLiteral("Impostazioni"));
    EXPECT_EQ(settings.size(), QSize(540, 760));
}

TEST_F(ReportWindows, EscapeAndCtrlWCloseSettingsAndArchiveFromTheirTextFields)
{
    struct Keys {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Keys keys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}};
    for (const Keys& press : keys) {
        SCOPED_TRACE(press.what);
        {
            SettingsView settings(m_archive);
            showActive(&settings);
            for (QWidget* field : std::initializer_list<QWidget*>{settings.field(QStringLiteral("shop.name")),
                                                                   settings.disclaimerEditor()}) {
                // The key pressed in the previous field has closed the window, so it must be shown
                // and active again before the next field can take the focus.
                showActive(&settings);
                field->setFocus(Qt::TabFocusReason);
                // Without the focus the key press would not stand for a user typing in this field,
                // so the test stops here.
                ASSERT_TRUE(field->hasFocus());
                QTest::keyClick(field, press.key, press.modifiers);
                EXPECT_FALSE(settings.isVisible()) << field->objectName().toStdString();
            }
        }
        {
            // The archive gets the same key in its search field, where Escape or Ctrl+W must close
            // the window too.
            ArchiveView archive(m_archive);
            showActive(&archive);
            archive.searchField()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(archive.searchField(), press.key, press.modifiers);
            EXPECT_FALSE(archive.isVisible());
        }
    }
}

TEST_F(ReportWindows, PressingExportCSVAnswersBeforeTheSavePanelOpens)
{
    ArchiveView archive(m_archive);
    showActive(&archive);
    const QString target = m_tree.path(QStringLiteral("elenco.csv"));
    // The answer is queued before the press, so the save panel finds it whenever it is asked for.
    m_dialogs->saveAnswers.push_back(target);
    // The toolbar makes its own button for the action; that widget is what an assistive tool
    // presses.
    QWidget* button = archive.findChild<QToolBar*>()->widgetForAction(archive.exportAction());
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press has returned before the panel was asked for.
    EXPECT_TRUE(m_dialogs->saveRequests.empty());
    // The file's existence marks the end of the export, which runs after the press has returned.
    // Waiting for it also lets the event loop turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(target); }, 20000));
    EXPECT_EQ(m_dialogs->saveRequests.size(), 1u);
}

TEST_F(ReportWindows, TheWheelOverTheArchiveGradeFilterChangesItOnlyWithFocus)
{
    ArchiveView archive(m_archive);
    showActive(&archive);
    QComboBox* filter = archive.gradePicker();
    // Three notches over the unfocused filter must leave it at index 0, keep the one entry listed
    // and not give it the focus.
    wheeltest::turnWheel(&archive, wheeltest::centreInWindow(filter), 3);
    EXPECT_EQ(filter->currentIndex(), 0);
    EXPECT_EQ(archive.visibleEntries().size(), 1u);
    EXPECT_NE(QApplication::focusWidget(), filter);

    filter->setFocus(Qt::TabFocusReason);
    // With the focus, a single notch moves the filter from index 0 to 1.
    wheeltest::turnWheel(&archive, wheeltest::centreInWindow(filter), 1);
    EXPECT_EQ(filter->currentIndex(), 1);
}

} // namespace
