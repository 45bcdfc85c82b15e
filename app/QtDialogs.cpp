/*
 * Shows file choosers and message boxes modally and turns their outcome into plain return values.
 * Every method builds its dialog on the stack over the currently active window, configures it
 * through one of the describe overloads and blocks in exec until the user answers. Cancelling a
 * file dialog gives an empty optional, not an empty list or name.
 */
#include "app/QtDialogs.h"

#include "app/brand/SystemColors.h"
#include "app/components/CapsuleButton.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace rodad {

namespace {

QWidget* owner()
{
    // Null when no window of the application is active; the dialog then opens without a parent.
    return QApplication::activeWindow();
}

void describe(QFileDialog& dialog, const QString& title, const QString& message, const QStringList& filters)
{
    // A request without a title shows its message in the title bar instead.
    dialog.setWindowTitle(title.isEmpty() ? message : title);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
}

// Gives the message of an alert room for a sentence or two on few lines as the box is
// shown: QMessageBox sizes itself by the short title alone, and places the message label
// only then.
class MessageWidth final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        constexpr int kNarrowest = 260;
        constexpr int kWidest = 420;
        // The filter sees the event before the box does, so the width is in place when the box
        // lays itself out for showing. Returning false lets the event continue to the box.
        if (event->type() != QEvent::Show)
            return false;
        if (auto* text = watched->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            const int natural = QFontMetrics(text->font()).horizontalAdvance(text->text());
            // The width of the message on a single line, kept between the two limits: 100 pixels
            // become 260, 300 stay 300, and 900 become 420, where the text wraps.
            text->setMinimumWidth(std::clamp(natural, kNarrowest, kWidest));
        }
        return false;
    }
};

// A warning with its title in bold and the message below.
void describe(QMessageBox& box, const QString& title, const QString& message)
{
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setText(title);
    box.setInformativeText(message);
    // The box is the filter's parent and deletes it.
    box.installEventFilter(new MessageWidth(&box));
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
    // An accepted dialog with no file counts as cancelled, so a caller that gets a list can rely
    // on at least one entry.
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
    // Qt appends the suffix when the typed name has none.
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool QtDialogs::confirm(const ConfirmRequest& request)
{
    QMessageBox box(owner());
    describe(box, request.title, request.message);
    auto* confirmButton = new CapsuleButton(request.confirmText, CapsuleButton::Style::prominent);
    if (request.destructive)
        confirmButton->setTint(systemColor(SystemColor::red));
    // The box takes ownership of the buttons added to it, so they are not deleted here.
    box.addButton(confirmButton, QMessageBox::AcceptRole);
    auto* cancelButton = new CapsuleButton(request.cancelText, CapsuleButton::Style::bordered);
    box.addButton(cancelButton, QMessageBox::RejectRole);
    // Cancel is both the default and the escape button, so Enter on the freshly opened box, Escape
    // and closing the window all lead to false.
    box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    // Compared by pointer: true only for a click on the confirming button itself.
    return box.clickedButton() == confirmButton;
}

void QtDialogs::alert(const QString& title, const QString& message)
{
    QMessageBox box(owner());
    describe(box, title, message);
    auto* ok = new CapsuleButton(QStringLiteral("OK"), CapsuleButton::Style::prominent);
    box.addButton(ok, QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    // With OK as the escape button too, Escape and closing the window dismiss the alert like a
    // click.
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace rodad
