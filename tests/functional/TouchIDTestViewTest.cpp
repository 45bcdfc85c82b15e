/*
 * Drives the Touch ID view against a scripted fingerprint service and checks what the user sees
 * and what the model records. The fixture's open hands the service to a new view and waits for its
 * availability; a test then clicks the try button, which opens the prompt and starts a
 * verification, and ends it with a verdict, a cancel or the destruction of the view. The verdict
 * travels back as a signal and becomes message, colour and, for a match only, a passed result in
 * the model. The model is shared state that outlives the views.
 */
#include "app/brand/SystemColors.h"
#include "app/components/CapsuleButton.h"
#include "app/components/ProgressSpinner.h"
#include "engine/RodadModel.h"
#include "functional/touchid/TouchIDPrompt.h"
#include "functional/touchid/TouchIDTestView.h"
#include "platform/FingerprintService.h"
#include "support/Eventually.h"
#include "support/QtPrint.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace rodad;

namespace {

const QString kNotRecognised = QStringLiteral(
    "Impronta non riconosciuta. Riprova; se non viene mai riconosciuta il sensore può essere difettoso.");

// A fingerprint service whose answers the test gives; availability answers on the next turn, as a bus would.
class ScriptedFingerprint final : public FingerprintService {
public:
    // The flag is written from the destructor, so it has to outlive the service; null means nobody
    // is interested.
    explicit ScriptedFingerprint(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~ScriptedFingerprint() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }

    // Read when the timer fires, not when the check is requested, so a test sets it before the
    // event loop turns.
    FingerprintAvailability answer = FingerprintAvailability::available;
    bool verifying = false;
    int cancels = 0;

    void checkAvailability() override
    {
        // Passing this as context drops the pending answer if the service is destroyed first.
        QTimer::singleShot(0, this, [this] { emit availabilityChecked(answer); });
    }
    void startVerification() override { verifying = true; }
    void cancelVerification() override
    {
        // An idle service stays silent: no count and no verdict, so cancels holds only the
        // cancellations that ended a running verification.
        if (!verifying)
            return;
        ++cancels;
        finish(FingerprintVerdict::cancelled);
    }
    bool isVerifying() const override { return verifying; }

    void finish(FingerprintVerdict verdict)
    {
        // Cleared before the signal, so a slot that asks isVerifying gets false and one that
        // cancels returns early instead of emitting a second verdict.
        verifying = false;
        emit verificationFinished(verdict);
    }

private:
    bool* m_destroyed;
};

struct TouchIDFixture : ::testing::Test {
    // Declared before view and therefore destroyed after it, since the view is built on this
    // model. The two callbacks return empty data, so nothing is read from the real machine.
    RodadModel model{[] { return SystemSnapshot{}; }, [] { return std::vector<AppSignature>{}; }};
    // Not owned: the view holds the service, so this pointer is dead once the view is reset. A
    // further open points it at the new service.
    ScriptedFingerprint* service = nullptr;
    std::unique_ptr<TouchIDTestView> view;

    void open(FingerprintAvailability availability, bool* destroyed = nullptr)
    {
        auto scripted = std::make_unique<ScriptedFingerprint>(destroyed);
        scripted->answer = availability;
        service = scripted.get();
        view = std::make_unique<TouchIDTestView>(model, std::move(scripted));
        view->resize(700, 240);
        view->show();
        // The answer comes from a zero timer, so the event loop has to turn before the view can
        // leave its waiting state.
        WAIT_UNTIL(view->availability().has_value());
    }

    // Labels come first, then buttons, and the tests compare whole lists, so an extra visible text
    // fails them too. isVisibleTo looks only at hiding below the view, whatever the state of the
    // window itself.
    QStringList visibleTexts() const
    {
        QStringList texts;
        for (QLabel* label : view->findChildren<QLabel*>()) {
            if (label->isVisibleTo(view.get()) && !label->text().isEmpty())
                texts << label->text();
        }
        for (QPushButton* button : view->findChildren<QPushButton*>()) {
            if (button->isVisibleTo(view.get()))
                texts << button->text();
        }
        return texts;
    }

    // Finds the label by its text. Without a match the colour returned is invalid and equals no
    // real system colour.
    QColor messageColour() const
    {
        for (QLabel* label : view->findChildren<QLabel*>()) {
            if (label->text() == view->message())
                return label->palette().color(QPalette::WindowText);
        }
        return {};
    }

    TestResult touchIDResult() const { return model.tests().entry(TestID::touchID).result; }
};

} // namespace

TEST_F(TouchIDFixture, EachAvailabilityShowsItsBranch)
{
    open(FingerprintAvailability::unavailable);
    EXPECT_EQ(visibleTexts(), QStringList{QStringLiteral("Touch ID non è disponibile su questo Mac, oppure il sensore "
                                                         "non viene riconosciuto. Sui Mac senza Touch ID scegli Non "
                                                         "applicabile.")});

    open(FingerprintAvailability::notEnrolled);
    EXPECT_EQ(visibleTexts(), (QStringList{QStringLiteral("Il sensore è presente ma non c'è nessuna impronta "
                                                          "registrata. Registrane una di prova in Impostazioni di "
                                                          "Sistema → Touch ID e password, poi premi Ricontrolla."),
                                           QStringLiteral("Ricontrolla")}));

    // After enrolling a finger, "Ricontrolla" brings the button.
    service->answer = FingerprintAvailability::available;
    for (QPushButton* button : view->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(view.get()) && button->text() == QStringLiteral("Ricontrolla"))
            button->click();
    }
    // The click clears the old answer at once, and the new one needs a turn of the event loop;
    // between the two the spinner must show.
    EXPECT_FALSE(view->availability().has_value());
    EXPECT_TRUE(view->findChild<ProgressSpinner*>()->isVisibleTo(view.get()));
    WAIT_UNTIL_EQ(view->availability(), std::optional(TouchIDRodad::Availability::available));
    EXPECT_EQ(visibleTexts(), QStringList{QStringLiteral("Prova Touch ID")});
    EXPECT_EQ(view->tryButton()->symbol(), QStringLiteral("touchid"));
}

TEST_F(TouchIDFixture, VerdictBecomesMessageAndOnlyAMatchRecordsPassed)
{
    struct Case {
        FingerprintVerdict verdict;
        QString message;
        bool success;
    };
    // The cases run in this order on one view and one model, so each try starts from what the
    // previous one left behind.
    const Case cases[] = {
        {FingerprintVerdict::noMatch, kNotRecognised, false},
        {FingerprintVerdict::failed, kNotRecognised, false},
        {FingerprintVerdict::match, QStringLiteral("Impronta riconosciuta: il sensore funziona."), true},
        {FingerprintVerdict::noMatch, kNotRecognised, false},  // after a success: recorded result stays
    };
    open(FingerprintAvailability::available);
    // Created after open, so it counts only signals caused by the tries.
    QSignalSpy testsChanged(&model, &RodadModel::testsChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        view->tryButton()->click();
        ASSERT_TRUE(service->verifying);
        ASSERT_TRUE(view->prompt());
        EXPECT_TRUE(view->prompt()->isVisible());
        // The signal is handled before finish returns, which is why the checks below need no
        // waiting.
        service->finish(c.verdict);
        EXPECT_FALSE(view->prompt());
        EXPECT_EQ(view->message(), c.message);
        EXPECT_EQ(view->success(), c.success);
        EXPECT_TRUE(visibleTexts().contains(c.message));
        EXPECT_EQ(messageColour(), systemColor(c.success ? SystemColor::green : SystemColor::orange));
    }
    // Four tries give one change: the three without a match leave the model alone, even the one
    // after the success.
    EXPECT_EQ(testsChanged.size(), 1);
    EXPECT_EQ(touchIDResult(), TestResult::passed);
}

TEST_F(TouchIDFixture, AnnullaInThePromptCancelsAndRecordsNothing)
{
    open(FingerprintAvailability::available);
    view->tryButton()->click();
    ASSERT_TRUE(view->prompt());
    QStringList promptTexts;
    for (QLabel* label : view->prompt()->findChildren<QLabel*>())
        promptTexts << label->text();
    EXPECT_TRUE(promptTexts.contains(QStringLiteral("verificare che il sensore Touch ID funzioni")));

    // The cancel goes through the service and returns as a cancelled verdict, which the view turns
    // into the message below.
    view->prompt()->cancelButton()->click();
    EXPECT_EQ(service->cancels, 1);
    EXPECT_FALSE(service->verifying);
    EXPECT_EQ(view->message(), QStringLiteral("Prova annullata."));
    EXPECT_EQ(messageColour(), systemColor(SystemColor::orange));
    EXPECT_EQ(touchIDResult(), TestResult::notTested);
}

TEST_F(TouchIDFixture, ClosingTheSheetMidVerifyReleasesTheServiceAndRecordsNothing)
{
    bool destroyed = false;
    open(FingerprintAvailability::available, &destroyed);
    view->tryButton()->click();
    ASSERT_TRUE(service->verifying);
    // Destroys the view in the middle of a verification, and the service with it; from here on
    // service must not be used.
    view.reset();
    EXPECT_TRUE(destroyed);
    // Gives events still queued a chance to run, so a late result would show up in the model.
    QTest::qWait(10);
    EXPECT_EQ(touchIDResult(), TestResult::notTested);
}
