/*
 * Runs the Touch ID check as a cycle of question and answer with the fingerprint service.
 * recheck() clears the known state and asks; the answer comes back by signal and setAvailability()
 * picks the one widget to show. authenticate() opens the prompt and starts a verification, whose
 * verdict arrives by a second signal, closes the prompt, fills the message line and, on a match,
 * writes the pass into the model. The service may be null, and the view then stays in its
 * unavailable state.
 */
#include "functional/touchid/TouchIDTestView.h"

#include "app/brand/SystemColors.h"
#include "app/components/CapsuleButton.h"
#include "app/components/ProgressSpinner.h"
#include "engine/RodadModel.h"
#include "functional/touchid/TouchIDPrompt.h"
#include "platform/FingerprintService.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace rodad {

namespace {

QLabel* centredText(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    // A widget's palette can't be edited in place, so a copy is changed and set back.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// Recolours a label that already exists; the message line needs this because each verdict can
// switch it between green and orange.
void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// An orange explanation with "Ricontrolla" below it.
QWidget* explanationWithRecheck(const QString& text, TouchIDTestView* view)
{
    auto* box = new QWidget(view);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(centredText(text, systemColor(SystemColor::orange), box));
    auto* recheck = new CapsuleButton(QStringLiteral("Ricontrolla"), CapsuleButton::Style::bordered, CapsuleButton::Size::regular, box);
    // The click goes to the view, so both explanations restart the same check.
    QObject::connect(recheck, &QPushButton::clicked, view, &TouchIDTestView::recheck);
    stack->addWidget(recheck, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

TouchIDTestView::TouchIDTestView(RodadModel& model, std::unique_ptr<FingerprintService> service, QWidget* parent)
    : QWidget(parent), m_model(model), m_service(std::move(service))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 10, 0, 10);
    stack->setSpacing(12);

    m_spinner = new ProgressSpinner(18, this);
    stack->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_try = new CapsuleButton(QStringLiteral("Prova Touch ID"), CapsuleButton::Style::prominent,
                              CapsuleButton::Size::large, this);
    m_try->setSymbol(QStringLiteral("touchid"));
    connect(m_try, &QAbstractButton::clicked, this, &TouchIDTestView::authenticate);
    stack->addWidget(m_try, 0, Qt::AlignHCenter);

    m_notEnrolled = explanationWithRecheck(
        QStringLiteral("Il sensore è presente ma non c'è nessuna impronta registrata. Registrane una di prova in "
                       "Impostazioni di Sistema → Touch ID e password, poi premi Ricontrolla."),
        this);
    stack->addWidget(m_notEnrolled);

    m_unavailable = centredText(QStringLiteral("Touch ID non è disponibile su questo Mac, oppure il sensore non viene "
                                               "riconosciuto. Sui Mac senza Touch ID scegli Non applicabile."),
                                secondaryTextColor(palette()), this);
    stack->addWidget(m_unavailable);

    m_lockedOut = explanationWithRecheck(
        QStringLiteral("Touch ID è bloccato dopo troppi tentativi: sblocca il Mac con la password e riprova."), this);
    stack->addWidget(m_lockedOut);

    m_messageLabel = centredText(QString(), systemColor(SystemColor::orange), this);
    stack->addWidget(m_messageLabel);

    // Without a service there are no signals to wait for; recheck() and authenticate() test for
    // null themselves.
    if (m_service) {
        connect(m_service.get(), &FingerprintService::availabilityChecked, this,
                [this](FingerprintAvailability availability) {
                    setAvailability(TouchIDRodad::availabilityFrom(availability));
                });
        connect(m_service.get(), &FingerprintService::verificationFinished, this, [this](FingerprintVerdict verdict) {
            authenticationFinished(TouchIDRodad::handleReply(verdict));
        });
    }
    // Hidden until there is a verdict to show, so that the empty label takes no room or spacing in
    // the column.
    m_messageLabel->hide();
    // Must come last: it reaches setAvailability(), which uses the widgets built above, and the
    // answer needs the connections to be in place.
    recheck();
}

TouchIDTestView::~TouchIDTestView()
{
    // The service goes first, so it frees the reader without answering into a half-deleted view.
    m_service.reset();
}

void TouchIDTestView::recheck()
{
    if (!m_service) {
        setAvailability(TouchIDRodad::Availability::unavailable);
        return;
    }
    // The state is cleared before asking, so the spinner shows meanwhile and an answer given
    // during the call itself would not be overwritten.
    setAvailability(std::nullopt);
    m_service->checkAvailability();
}

void TouchIDTestView::setAvailability(std::optional<TouchIDRodad::Availability> availability)
{
    using TouchIDRodad::Availability;
    m_availability = availability;
    // Exactly one of the five widgets is visible afterwards. An empty optional equals none of the
    // four values, so while the service is being asked only the spinner shows.
    m_spinner->setVisible(!availability);
    m_try->setVisible(availability == Availability::available);
    m_notEnrolled->setVisible(availability == Availability::notEnrolled);
    m_unavailable->setVisible(availability == Availability::unavailable);
    m_lockedOut->setVisible(availability == Availability::lockedOut);
}

void TouchIDTestView::authenticate()
{
    // A second click during a verification is ignored; otherwise it would replace m_prompt while
    // the first prompt is still open.
    if (!m_service || m_service->isVerifying())
        return;
    m_prompt = new TouchIDPrompt(this);
    // The dialog deletes itself once closed, which is why the handler below must forget the
    // pointer.
    m_prompt->setAttribute(Qt::WA_DeleteOnClose);
    // Annulla, Esc or closing the window: the service answers cancelled.
    connect(m_prompt, &QDialog::rejected, this, [this] {
        // Cleared before cancelling, so that closePrompt() finds nothing left to close when the
        // cancelled verdict arrives.
        m_prompt = nullptr;
        m_service->cancelVerification();
    });
    // open() returns at once, unlike exec(), so the verification can start with the prompt already
    // on screen.
    m_prompt->open();
    m_service->startVerification();
}

// Takes the prompt away after a verdict. If the operator has already dismissed it, m_prompt is
// null and nothing happens.
void TouchIDTestView::closePrompt()
{
    if (!m_prompt)
        return;
    TouchIDPrompt* prompt = std::exchange(m_prompt, nullptr);
    // Cut first, so that removing the prompt can't run the rejected handler and cancel a
    // verification that has just ended.
    prompt->disconnect(this);
    prompt->hide();
    // Hiding is not closing, so WA_DeleteOnClose does not act here and the deletion has to be
    // asked for.
    prompt->deleteLater();
}

void TouchIDTestView::authenticationFinished(const TouchIDRodad::Reply& reply)
{
    closePrompt();
    m_success = reply.success;
    m_message = reply.message;
    m_messageLabel->setText(m_message);
    setTextColour(m_messageLabel, systemColor(m_success ? SystemColor::green : SystemColor::orange));
    m_messageLabel->setVisible(!m_message.isEmpty());
    // Only a match touches the model. A cancelled or failed try changes the message and m_success
    // but leaves the recorded result as it was.
    if (reply.success) {
        FunctionalTests tests = m_model.tests();
        tests.setResult(TestID::touchID, TestResult::passed);
        m_model.setTests(tests);
    }
}

} // namespace rodad
