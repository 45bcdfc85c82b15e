/*
 * Runs the real Qt file dialog and accepts each proposed name with Return, to see that the name
 * shown and the name saved are the proposed one. The dialog blocks its caller, so a timer armed
 * beforehand does the typing from inside the dialog's own event loop. The working folder is moved
 * to a temporary tree for the test and put back at its end.
 */
#include "app/QtDialogs.h"
#include "engine/Formatting.h"
#include "platform/Dialogs.h"
#include "report/archive/ArchiveCSV.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

// Accepts the file dialog that opens next as it is, with Return in its name field.
void acceptNextFileDialogWithReturn(QString& shownName, int triesLeft = 1200)
{
    // Tries every 50 ms; with 1200 tries left that is about a minute before it gives up. The name
    // is captured by reference, so the caller's string must outlive the timer.
    QTimer::singleShot(50, [&shownName, triesLeft] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                acceptNextFileDialogWithReturn(shownName, triesLeft - 1);
            return;
        }
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        shownName = field->text();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        if (dialog->isVisible())   // not taken: leave no modal loop behind
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
}

TEST(SaveNames, TheProposedNameIsSavedAsItIsWhenAcceptedWithReturn)
{
    TempTree tree;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tree.path()));   // the panel opens in the working folder
    QtDialogs dialogs;
    // Mixes separators, wildcards, quotes, a control character and a trailing dot and space, which
    // a file name may not carry unchanged on every system.
    const QString serial = QStringLiteral("C02/XG\\:0*?-FDJ\"GH<5>|") + QChar(0x07) + QStringLiteral("Q. ");
    for (const QString& proposed : {reportPDFFileName(serial, QStringLiteral("VXR-20261218-2J99")),
                                    reportPDFFileName(QStringLiteral("C02. . "), QStringLiteral("VXR-1. ")),
                                    archiveCSVFileName()}) {
        SaveFileRequest request;
        request.proposedName = proposed;
        request.nameFilters = {QStringLiteral("PDF (*.pdf)"), QStringLiteral("CSV (*.csv)")};
        // Takes what follows the last dot, so a name ending in ".pdf" gives "pdf".
        request.defaultSuffix = proposed.section(QLatin1Char('.'), -1);
        QString shown;
        // Must come before saveFile(), which does not return until the dialog is closed.
        acceptNextFileDialogWithReturn(shown);
        const std::optional<QString> saved = dialogs.saveFile(request);
        EXPECT_EQ(shown, proposed);
        ASSERT_TRUE(saved) << proposed.toStdString();
        EXPECT_EQ(QFileInfo(*saved).fileName(), proposed);
        EXPECT_EQ(QFileInfo(*saved).absolutePath(), QFileInfo(tree.path()).absoluteFilePath());
    }
    QDir::setCurrent(previous);
}

} // namespace
