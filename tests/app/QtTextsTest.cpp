/*
 * Checks that the texts Qt itself supplies, in text field menus and file dialogs, are Italian
 * after VexoRodadApp::prepare(), and that the save dialog completes a name typed without a suffix.
 * The dialogs are real and block their caller, so answerNextFileDialog() is scheduled before each
 * saveFile() and accepts the dialog from within its event loop. Shared dialogs and workspace
 * outlive a single case, which is why the fixture resets them after each one.
 */
#include "app/QtDialogs.h"
#include "app/VexoRodadApp.h"
#include "platform/Dialogs.h"
#include "platform/Workspace.h"
#include "support/TempTree.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace rodad;

namespace {

// Mnemonic ampersands are kept, so expected texts must carry them: "&Incolla\tCtrl+V" comes back
// as "&Incolla".
QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);   // without the shortcut
    }
    return texts;
}

// Answers the file dialog that opens next: types the name and presses its accept button,
// after noting the texts the operator sees. On a busy machine the dialog may open late:
// it looks again for a minute.
void answerNextFileDialog(const QString& name, QStringList& seen, int triesLeft = 1200)
{
    // Each try waits 50 ms and schedules the next with one less left, so 1200 tries make 60
    // seconds. The name is copied into the lambda, but `seen` is a reference and must live until
    // the dialog is answered.
    QTimer::singleShot(50, [name, &seen, triesLeft] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                answerNextFileDialog(name, seen, triesLeft - 1);
            return;
        }
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            seen << label->text();
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            seen << button->text();
        // Finds the field by the object name used in Qt's own dialog, which a native system dialog
        // would not have.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        // Called by name because QFileDialog declares accept() as protected.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

class QtTexts : public ::testing::Test {
protected:
    void TearDown() override
    {
        // prepare() installs the real dialogs and workspace; the other tests want fakes.
        Dialogs::setShared(std::make_shared<ScriptedDialogs>());
        Workspace::setShared(std::make_shared<RecordingWorkspace>());
    }
};

TEST_F(QtTexts, TextFieldsAndFileDialogsSpeakItalian)
{
    // Has to come before the menu is created, since its texts are translated at that moment.
    VexoRodadApp::prepare(*qApp);
    QLineEdit edit(QStringLiteral("testo"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = actionTexts(*menu);
    EXPECT_TRUE(texts.contains(QStringLiteral("&Incolla"))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Ann&ulla"))) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("&Paste")));

    TempTree tree;
    QStringList seen;
    answerNextFileDialog(tree.path(QStringLiteral("scelta.pdf")), seen);
    QtDialogs dialogs;
    EXPECT_TRUE(dialogs.saveFile({QString(), QStringLiteral("Salva"), QString(), {QStringLiteral("PDF (*.pdf)")}, {}}));
    EXPECT_TRUE(seen.contains(QStringLiteral("Annulla"))) << seen.join(" | ").toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("Cancel")));
    EXPECT_FALSE(seen.contains(QStringLiteral("File name:")));
}

TEST_F(QtTexts, TheSaveDialogAddsTheDefaultSuffixToANameTypedWithoutOne)
{
    TempTree tree;
    QtDialogs dialogs;
    SaveFileRequest request;
    request.message = QStringLiteral("Salva il report da consegnare al cliente");
    request.proposedName = QStringLiteral("Vexo Rodad C02 VXR.pdf");
    request.nameFilters = {QStringLiteral("PDF (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    QStringList seen;
    // A full path is typed, so the result does not depend on the folder in which the dialog opens.
    answerNextFileDialog(tree.path(QStringLiteral("consegna")), seen);
    EXPECT_EQ(dialogs.saveFile(request), tree.path(QStringLiteral("consegna.pdf")));

    // A name that already has the suffix must stay as it is and not become "consegna.pdf.pdf".
    answerNextFileDialog(tree.path(QStringLiteral("consegna.pdf")), seen);
    EXPECT_EQ(dialogs.saveFile(request), tree.path(QStringLiteral("consegna.pdf")));
}

} // namespace
