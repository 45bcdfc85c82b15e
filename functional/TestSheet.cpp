#include "functional/TestSheet.h"

#include "app/brand/BrandPalette.h"
#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/CapsuleButton.h"
#include "app/components/Divider.h"
#include "app/pages/PageLabels.h"
#include "app/pages/SymbolView.h"
#include "engine/RodadModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rodad {

TestSheet::TestSheet(RodadModel& model, TestID test, QWidget* parent, const TestViewMaker& makeView)
    : QDialog(parent, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_model(model), m_test(test)
{
    setObjectName(QStringLiteral("testSheet"));
    const QString title = QStringLiteral("Test: ") + testTitle(test);
    setWindowTitle(title);
    setAccessibleName(title);
    setWindowModality(Qt::WindowModal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addWidget(buildHeader());

    auto* instructions = styledLabel(testInstructions(test), TextStyle::body, this);
    instructions->setObjectName(QStringLiteral("instructions"));
    makeSecondary(instructions);
    column->addWidget(instructions);

    m_view = makeView ? makeView(test, model) : nullptr;
    if (m_view) {
        // A column item spans the padded width unless the view fixes its own.
        m_view->setParent(this);
        column->addWidget(m_view);
    }
    column->addWidget(new Divider(this));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_close = new CapsuleButton(QStringLiteral("Chiudi"), CapsuleButton::Style::bordered,
                                CapsuleButton::Size::large, this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAccessibleName(m_close->text());
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    m_notApplicable = resultButton(QStringLiteral("Non applicabile"), TestResult::notApplicable);
    m_failed = resultButton(QStringLiteral("Difetto"), TestResult::failed);
    // Tinted red: the text, and the faint fill and edge drawn from the text colour.
    QPalette red = m_failed->palette();
    red.setColor(QPalette::ButtonText, systemColor(SystemColor::red));
    red.setColor(QPalette::WindowText, systemColor(SystemColor::red));
    m_failed->setPalette(red);
    m_passed = resultButton(QStringLiteral("Funziona"), TestResult::passed);
    for (CapsuleButton* button : {m_notApplicable, m_failed, m_passed})
        buttons->addWidget(button);
    column->addLayout(buttons);

    // No button starts with the focus (Space would press it); a view may take it itself.
    if (!focusWidget()) {
        setFocusPolicy(Qt::ClickFocus);
        setFocus();
    }
    fitHeight();
}

QWidget* TestSheet::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* symbol = new SymbolView(testSymbol(m_test), brandAccent(), symbolSide(systemFont(26)), 0, header);
    symbol->setObjectName(QStringLiteral("testSymbol"));
    symbol->setBrandGradient(true);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    QFont titleFont = systemFont(22, QFont::Bold);
    setTracking(titleFont, -0.5);
    auto* title = styledLabel(windowTitle(), titleFont, header, false);
    title->setObjectName(QStringLiteral("sheetTitle"));
    row->addWidget(title, 1, Qt::AlignVCenter);
    return header;
}

CapsuleButton* TestSheet::resultButton(const QString& text, TestResult result)
{
    auto* button = new CapsuleButton(text,
                                      result == TestResult::passed ? CapsuleButton::Style::prominent
                                                                   : CapsuleButton::Style::bordered,
                                      CapsuleButton::Size::large, this);
    button->setObjectName(rawValue(result) + QStringLiteral("Button"));
    button->setAccessibleName(text);
    // Return must not record a result by accident.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, result] { recordResult(result); });
    return button;
}

void TestSheet::recordResult(TestResult result)
{
    FunctionalTests tests = m_model.tests();
    tests.setResult(m_test, result);
    m_model.setTests(tests);
    accept();
}

void TestSheet::done(int code)
{
    QDialog::done(code);
    // The view goes now, not at the next turn of the event loop: a camera, a microphone
    // or the keyboard's event filter must not outlive the sheet.
    delete m_view.data();
}

bool TestSheet::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The hosted view may grow or shrink as its test runs; the sheet follows it.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return handled;
}

void TestSheet::fitHeight()
{
    QLayout* column = layout();
    if (!column)
        return;
    const int height = column->hasHeightForWidth() ? column->totalHeightForWidth(kWidth)
                                                   : column->totalSizeHint().height();
    if (size() != QSize(kWidth, height))
        setFixedSize(kWidth, height);
}

} // namespace rodad
