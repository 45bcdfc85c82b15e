/*
 * Builds a small fixed-width dialog that shows a symbol, the program's name and the reason for the
 * request above a cancel button. Everything is set up in the constructor, and the widgets are
 * children of the dialog, which deletes them with itself. The one signal connected here rejects
 * the dialog.
 */
#include "functional/touchid/TouchIDPrompt.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/Symbols.h"
#include "app/brand/Typography.h"
#include "app/components/CapsuleButton.h"
#include "functional/touchid/TouchIDRodad.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rodad {

namespace {
constexpr int kSymbolSide = 44;
} // namespace

TouchIDPrompt::TouchIDPrompt(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QApplication::applicationName());
    // Blocks input to the parent window, not to the whole application.
    setWindowModality(Qt::WindowModal);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 20, 24, 18);
    stack->setSpacing(12);

    auto* symbol = new QLabel(this);
    // Passing the device pixel ratio lets the symbol be drawn for the screen's real density.
    symbol->setPixmap(symbolPixmap(QStringLiteral("touchid"), QSize(kSymbolSide, kSymbolSide), brandAccent(),
                                   devicePixelRatioF()));
    // The label holds only a picture, so a screen reader needs this name.
    symbol->setAccessibleName(QStringLiteral("Touch ID"));
    stack->addWidget(symbol, 0, Qt::AlignHCenter);

    auto* title = new QLabel(QApplication::applicationName(), this);
    title->setFont(styleFont(TextStyle::headline));
    stack->addWidget(title, 0, Qt::AlignHCenter);

    auto* reason = new QLabel(TouchIDRodad::kReason, this);
    reason->setAlignment(Qt::AlignHCenter);
    reason->setWordWrap(true);
    stack->addWidget(reason);

    m_cancel = new CapsuleButton(QStringLiteral("Annulla"), CapsuleButton::Style::bordered, CapsuleButton::Size::regular, this);
    // Buttons in a QDialog are auto-default, so without this Enter could press the cancel button.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    stack->addWidget(m_cancel, 0, Qt::AlignHCenter);

    // With side margins of 24 each, 252 points remain for the reason, which wraps and adds height
    // instead of width.
    setFixedWidth(300);
}

} // namespace rodad
