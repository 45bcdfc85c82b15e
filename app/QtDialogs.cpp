#include "app/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace rodad {

namespace {

QWidget* owner()
{
    return QApplication::activeWindow();
}

void describe(QFileDialog& dialog, const QString& title, const QString& message, const QStringList& filters)
{
    dialog.setWindowTitle(title.isEmpty() ? message : title);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
}

} // namespace

std::optional<QStringList> QtDialogs::openFiles(const OpenFilesRequest& request)
{
    QFileDialog dialog(owner());
    describe(dialog, request.title, request.message, request.nameFilters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.buttonText.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.buttonText);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> QtDialogs::saveFile(const SaveFileRequest& request)
{
    QFileDialog dialog(owner());
    describe(dialog, request.title, request.message, request.nameFilters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool QtDialogs::confirm(const ConfirmRequest& request)
{
    QMessageBox box(owner());
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(request.title);
    box.setText(request.title);
    box.setInformativeText(request.message);
    QPushButton* confirmButton = box.addButton(request.confirmText, QMessageBox::AcceptRole);
    QPushButton* cancelButton = box.addButton(request.cancelText, QMessageBox::RejectRole);
    box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    return box.clickedButton() == confirmButton;
}

void QtDialogs::alert(const QString& title, const QString& message)
{
    QMessageBox box(owner());
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setText(title);
    box.setInformativeText(message);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace rodad
