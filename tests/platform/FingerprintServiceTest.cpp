/*
 * Checks the fprintd client against the fake over a real D-Bus connection: what it reports as
 * availability, which verdict ends a verification, and whether the reader is given back
 * afterwards. Most tests set the fake's switches, publish it, start the client and compare the
 * signal it emits with the calls and refusals the fake logged. The fake runs on the test's own
 * thread, so it can answer only while the event loop turns, which is why the tests wait with
 * signal spies and WAIT_UNTIL. The last two tests check the fake's own strictness and a client
 * without a bus.
 */
#include "FakeFprintd.h"
#include "PrivateBus.h"

#include "platform/FingerprintFprintd.h"
#include "support/Eventually.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace rodad;
using namespace std::chrono_literals;

namespace {

// The real fprintd client and a fake fprintd, each on its own connection to a private bus.
// The fake answers at once; the client's own limits are far beyond what a busy machine
// takes, so only a test that wants a limit to strike sets a short one.
class FingerprintOverBus : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the client first, then the fake, and the bus last,
    // so both can still use their connections while they shut down.
    PrivateBus bus;
    FakeFprintd fake{bus.connect()};
    std::unique_ptr<FprintdFingerprintService> service =
        std::make_unique<FprintdFingerprintService>(bus.connect(), 20s, 60s);

    // Runs one availability check and returns its result, or nullopt when no signal came in time,
    // which compares unequal to every expected value. wait() counts only signals emitted while it
    // runs, so the client has to answer from the event loop and not from inside
    // checkAvailability().
    std::optional<FingerprintAvailability> availability()
    {
        QSignalSpy spy(service.get(), &FingerprintService::availabilityChecked);
        service->checkAvailability();
        if (!spy.wait(kEventuallyMs))
            return std::nullopt;
        return spy.front().front().value<FingerprintAvailability>();
    }

    // Starts a verification and waits until the fake is asked to read a finger.
    void startAndWaitForReader()
    {
        service->startVerification();
        WAIT_UNTIL(fake.device.verifying);
    }

    // Returns the first verdict the spy holds, or nullopt after the time limit. The spy is looked
    // at before waiting because the verdict may have come during an earlier wait, and wait() would
    // then sit out its time for a second one. The spy must be created before the verification
    // starts.
    std::optional<FingerprintVerdict> verdict(QSignalSpy& spy)
    {
        if (spy.isEmpty() && !spy.wait(kEventuallyMs))
            return std::nullopt;
        return spy.front().front().value<FingerprintVerdict>();
    }
};

// The state the fake is put in before one check, and the result expected from it. An empty
// enrolledError means that the list of fingers is answered normally.
struct AvailabilityCase {
    const char* name;
    bool published;
    bool hasDevice;
    QStringList enrolled;
    QString enrolledError;
    FingerprintAvailability expected;
};

} // namespace

TEST_F(FingerprintOverBus, AvailabilityFollowsServiceReaderAndEnrolledFingers)
{
    // The rows isolate one cause each. "no service" keeps a reader and an enrolled finger, so only
    // the missing bus name can make it unavailable. An empty list and the NoEnrolledPrints error
    // must both give notEnrolled, while another error such as PermissionDenied gives unavailable.
    const AvailabilityCase cases[] = {
        {"no service", false, true, {QStringLiteral("right-index-finger")}, {}, FingerprintAvailability::unavailable},
        {"no reader", true, false, {}, {}, FingerprintAvailability::unavailable},
        {"no fingers listed", true, true, {}, {}, FingerprintAvailability::notEnrolled},
        {"no fingers error", true, true, {}, QStringLiteral("net.reactivated.Fprint.Error.NoEnrolledPrints"),
         FingerprintAvailability::notEnrolled},
        {"other error", true, true, {}, QStringLiteral("net.reactivated.Fprint.Error.PermissionDenied"),
         FingerprintAvailability::unavailable},
        {"enrolled", true, true, {QStringLiteral("right-index-finger")}, {}, FingerprintAvailability::available},
    };
    for (const AvailabilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fake, so the previous row's registration has to go before the next
        // state is set. In the first row nothing is published yet and the call does nothing.
        fake.vanish();
        fake.hasDevice = c.hasDevice;
        fake.device.enrolled = c.enrolled;
        fake.device.enrolledError = c.enrolledError;
        if (c.published) {
            ASSERT_TRUE(fake.publish());
        }
        EXPECT_EQ(availability(), c.expected);
    }
}

TEST_F(FingerprintOverBus, ServiceThatNeverAnswersIsUnavailableAndFailsInBoundedTime)
{
    // Short limits replace the 20 s and 60 s of the fixture, because here a limit has to end both
    // the check and the verification: the fake leaves GetDefaultDevice unanswered. The spy below
    // is created after the swap, as it must watch the new client.
    service = std::make_unique<FprintdFingerprintService>(bus.connect(), 300ms, 3s);
    fake.silent = true;
    ASSERT_TRUE(fake.publish());
    EXPECT_EQ(availability(), FingerprintAvailability::unavailable);

    QSignalSpy finished(service.get(), &FingerprintService::verificationFinished);
    service->startVerification();
    EXPECT_EQ(verdict(finished), FingerprintVerdict::failed);
    EXPECT_FALSE(service->isVerifying());
}

TEST_F(FingerprintOverBus, ReaderAnswerBecomesVerdictAndReaderIsAlwaysReleased)
{
    struct Case {
        const char* name;
        QStringList statuses;  // sent in order, the last one with done = true
        FingerprintVerdict expected;
    };
    const Case cases[] = {
        {"match", {QStringLiteral("verify-match")}, FingerprintVerdict::match},
        {"no match", {QStringLiteral("verify-no-match")}, FingerprintVerdict::noMatch},
        {"retry, then match", {QStringLiteral("verify-retry-scan"), QStringLiteral("verify-match")},
         FingerprintVerdict::match},
        {"reader unplugged", {QStringLiteral("verify-disconnected")}, FingerprintVerdict::failed},
        {"unknown error", {QStringLiteral("verify-unknown-error")}, FingerprintVerdict::failed},
    };
    ASSERT_TRUE(fake.publish());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device outlives the row, so its log is emptied to compare this round alone. refusals
        // is left to gather, since it has to stay empty through all the rows.
        fake.device.calls.clear();
        QSignalSpy finished(service.get(), &FingerprintService::verificationFinished);
        startAndWaitForReader();
        for (qsizetype i = 0; i < c.statuses.size(); ++i) {
            // done is true for the last status only. For "retry, then match", i = 0 gives 1 == 2,
            // so false, and i = 1 gives 2 == 2, so true. The short wait lets the event loop
            // deliver each status before the next one is sent.
            emit fake.device.VerifyStatus(c.statuses[i], i + 1 == c.statuses.size());
            QTest::qWait(20);
        }
        EXPECT_EQ(verdict(finished), c.expected);
        EXPECT_EQ(finished.size(), 1);
        // The verdict may reach the test before the client's Release reaches the fake, so the log
        // is compared only once the claim is gone. VerifyStop is expected even after a final
        // status, because the fake keeps verifying set until it is told to stop.
        WAIT_UNTIL(!fake.device.claimed);
        EXPECT_EQ(fake.device.calls, (QStringList{QStringLiteral("Claim"), QStringLiteral("VerifyStart"),
                                                  QStringLiteral("VerifyStop"), QStringLiteral("Release")}));
        EXPECT_EQ(fake.device.refusals, QStringList());
    }
}

TEST_F(FingerprintOverBus, RefusedVerifyStartFailsAndReleasesWithoutAStop)
{
    struct Case {
        const char* name;
        QStringList enrolled;
        QString error;
    };
    // "no fingers" scripts no error and ends in the fake's own check of the empty list. The other
    // rows enrol a finger and are refused by the scripted error.
    const Case cases[] = {
        {"no fingers", {}, {}},
        {"reader busy", {QStringLiteral("left-thumb")}, QStringLiteral("net.reactivated.Fprint.Error.AlreadyInUse")},
        {"internal error", {QStringLiteral("left-thumb")}, QStringLiteral("net.reactivated.Fprint.Error.Internal")},
    };
    ASSERT_TRUE(fake.publish());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.device.enrolled = c.enrolled;
        fake.device.verifyStartError = c.error;
        fake.device.calls.clear();
        fake.device.refusals.clear();
        QSignalSpy finished(service.get(), &FingerprintService::verificationFinished);
        service->startVerification();
        EXPECT_EQ(verdict(finished), FingerprintVerdict::failed);
        WAIT_UNTIL(!fake.device.claimed);
        EXPECT_EQ(fake.device.calls, (QStringList{QStringLiteral("Claim"), QStringLiteral("VerifyStart"),
                                                  QStringLiteral("Release")}));
        // The single refusal is the one for VerifyStart. A needless VerifyStop would add a second,
        // since the fake refuses it with NoActionInProgress when nothing is running.
        ASSERT_EQ(fake.device.refusals.size(), 1);
        EXPECT_TRUE(fake.device.refusals.front().startsWith(QStringLiteral("VerifyStart: ")));
    }
}

TEST_F(FingerprintOverBus, CancelStopsAndReleasesTheReader)
{
    ASSERT_TRUE(fake.publish());
    QSignalSpy finished(service.get(), &FingerprintService::verificationFinished);
    startAndWaitForReader();
    service->cancelVerification();
    EXPECT_EQ(verdict(finished), FingerprintVerdict::cancelled);
    WAIT_UNTIL(!fake.device.claimed && !fake.device.verifying);
    EXPECT_EQ(fake.device.refusals, QStringList());

    // A match arriving after the cancel is not a second answer. A round trip to the fake
    // after it is the proof that it was delivered: the bus keeps each sender's order.
    emit fake.device.VerifyStatus(QStringLiteral("verify-match"), true);
    ASSERT_TRUE(availability().has_value());
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(FingerprintOverBus, ServiceLeavingTheBusMidVerifyFails)
{
    ASSERT_TRUE(fake.publish());
    QSignalSpy finished(service.get(), &FingerprintService::verificationFinished);
    startAndWaitForReader();
    // No status is sent, so the client has only the service's disappearance to go by. The claim is
    // not checked afterwards: with the device off the bus no Release can reach it, and vanish()
    // leaves claimed as it was.
    fake.vanish();
    EXPECT_EQ(verdict(finished), FingerprintVerdict::failed);
    EXPECT_FALSE(service->isVerifying());
}

TEST_F(FingerprintOverBus, NoReaderOrRefusedClaimFailsWithoutHoldingTheReader)
{
    ASSERT_TRUE(fake.publish());
    fake.hasDevice = false;
    QSignalSpy finished(service.get(), &FingerprintService::verificationFinished);
    service->startVerification();
    EXPECT_EQ(verdict(finished), FingerprintVerdict::failed);

    fake.hasDevice = true;
    // The first round ended at GetDefaultDevice, before any claim. This one finds the device and
    // is refused at Claim.
    fake.device.claimError = QStringLiteral("net.reactivated.Fprint.Error.AlreadyInUse");
    // Without this, verdict() would return the first round's entry at once and the second round
    // would go unchecked.
    finished.clear();
    service->startVerification();
    EXPECT_EQ(verdict(finished), FingerprintVerdict::failed);
    ASSERT_TRUE(availability().has_value());   // whatever the client sent has arrived
    EXPECT_FALSE(fake.device.verifying);
    // calls was not cleared in this test, so this covers both rounds.
    EXPECT_FALSE(fake.device.calls.contains(QStringLiteral("VerifyStart")));
}

TEST_F(FingerprintOverBus, NoFingerWithinTheTimeLimitFailsAndReleases)
{
    // The fake answers every call, so only the time limit can end the round. It may strike
    // before the reader is reached on a busy machine: the reader is released either way.
    service = std::make_unique<FprintdFingerprintService>(bus.connect(), 20s, 400ms);
    ASSERT_TRUE(fake.publish());
    QSignalSpy finished(service.get(), &FingerprintService::verificationFinished);
    // The fake never reports a status by itself, so the round stays open until the limit.
    service->startVerification();
    EXPECT_EQ(verdict(finished), FingerprintVerdict::failed);
    EXPECT_FALSE(service->isVerifying());
    WAIT_UNTIL(!fake.device.claimed && !fake.device.verifying);
}

TEST_F(FingerprintOverBus, DestroyingMidVerifyReleasesTheReaderSilently)
{
    ASSERT_TRUE(fake.publish());
    startAndWaitForReader();
    // Declared outside the client's lifetime: the lambda holds a reference to it and could still
    // be called while reset() destroys the client.
    bool answered = false;
    QObject::connect(service.get(), &FingerprintService::verificationFinished, [&answered] { answered = true; });
    service.reset();
    // The calls that free the reader are handled by the fake only now, as the wait runs the event
    // loop, when the client is already gone.
    WAIT_UNTIL(!fake.device.claimed && !fake.device.verifying);
    EXPECT_FALSE(answered);
}

// The fake refuses what fprintd refuses, so a client calling in the wrong order fails a test.
TEST_F(FingerprintOverBus, FakeAnswersCallOrderAsFprintdDoes)
{
    const QString device = QLatin1String(FakeFprintd::kDevicePath);
    const QString deviceInterface = QStringLiteral("net.reactivated.Fprint.Device");
    const QString notClaimed = QStringLiteral("net.reactivated.Fprint.Error.ClaimDevice");
    const QString inUse = QStringLiteral("net.reactivated.Fprint.Error.AlreadyInUse");
    const QString noAction = QStringLiteral("net.reactivated.Fprint.Error.NoActionInProgress");
    ASSERT_TRUE(fake.publish());
    // Two connections have two unique names, which is how the fake tells the claim's holder from
    // another caller.
    QDBusConnection client = bus.connect();
    QDBusConnection otherClient = bus.connect();
    // The error name of a call, empty for a plain answer.
    const auto call = [&](QDBusConnection& from, const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QStringLiteral("net.reactivated.Fprint"), device, deviceInterface, method);
        message.setArguments(arguments);
        // The fake answers on this thread: wait with the event loop running.
        const QDBusMessage reply = from.call(message, QDBus::BlockWithGui, 5000);
        return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
    };
    const QVariantList anyFinger{QStringLiteral("any")};

    struct Step {
        const char* what;
        QDBusConnection* from;
        QString method;
        QVariantList arguments;
        QString error;
    };
    // The order matters, as each step starts from the state the one before left. After "claim", a
    // stop is refused with NoActionInProgress because nothing runs yet; after "verify", the other
    // client's stop is refused with AlreadyInUse, because the claim is checked before the running
    // verification. The last steps free the device, so releasing it again gives ClaimDevice.
    const Step steps[] = {
        {"release unclaimed", &client, QStringLiteral("Release"), {}, notClaimed},
        {"verify unclaimed", &client, QStringLiteral("VerifyStart"), anyFinger, notClaimed},
        {"stop unclaimed", &client, QStringLiteral("VerifyStop"), {}, notClaimed},
        {"claim", &client, QStringLiteral("Claim"), {QString()}, {}},
        {"claim twice", &client, QStringLiteral("Claim"), {QString()}, inUse},
        {"stop with nothing running", &client, QStringLiteral("VerifyStop"), {}, noAction},
        {"verify", &client, QStringLiteral("VerifyStart"), anyFinger, {}},
        {"verify twice", &client, QStringLiteral("VerifyStart"), anyFinger, inUse},
        {"another caller stops", &otherClient, QStringLiteral("VerifyStop"), {}, inUse},
        {"another caller releases", &otherClient, QStringLiteral("Release"), {}, inUse},
        {"stop", &client, QStringLiteral("VerifyStop"), {}, {}},
        {"stop again", &client, QStringLiteral("VerifyStop"), {}, noAction},
        {"release", &client, QStringLiteral("Release"), {}, {}},
        {"release again", &client, QStringLiteral("Release"), {}, notClaimed},
    };
    for (const Step& step : steps)
        EXPECT_EQ(call(*step.from, step.method, step.arguments), step.error) << step.what;

    // Starting a verification names the finger it reads, as fprintd's signal does.
    FingerSelectedRecorder selected;
    // Subscribed only after the steps above, so the signal from their successful "verify" is not
    // recorded.
    ASSERT_TRUE(client.connect(QStringLiteral("net.reactivated.Fprint"), device, deviceInterface,
                               QStringLiteral("VerifyFingerSelected"), &selected, SLOT(fingerSelected(QString))));
    // The steps ended with the device released, so it has to be claimed anew.
    ASSERT_EQ(call(client, QStringLiteral("Claim"), {QString()}), QString());
    fake.device.verifyStartError = QStringLiteral("net.reactivated.Fprint.Error.Internal");
    EXPECT_EQ(call(client, QStringLiteral("VerifyStart"), anyFinger), fake.device.verifyStartError);
    fake.device.verifyStartError.clear();
    EXPECT_EQ(call(client, QStringLiteral("VerifyStart"), anyFinger), QString());
    WAIT_UNTIL(!selected.fingers.isEmpty());
    // A signal from the refused start would have been sent before the good one and make the list
    // two entries long.
    EXPECT_EQ(selected.fingers, QStringList{QStringLiteral("any")});   // none for the refused start
}

TEST(FprintdFingerprintService, WithoutABusItIsUnavailableAndFails)
{
    const QString name = QStringLiteral("no-bus");
    // Nothing listens at this path, so the client gets a connection that is not open. It still has
    // to answer through the event loop, as wait() would miss a signal emitted inside the call.
    FprintdFingerprintService service(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name));
    QSignalSpy checked(&service, &FingerprintService::availabilityChecked);
    service.checkAvailability();
    ASSERT_TRUE(checked.wait(kEventuallyMs));
    EXPECT_EQ(checked.front().front().value<FingerprintAvailability>(), FingerprintAvailability::unavailable);

    QSignalSpy finished(&service, &FingerprintService::verificationFinished);
    service.startVerification();
    ASSERT_TRUE(finished.wait(kEventuallyMs));
    EXPECT_EQ(finished.front().front().value<FingerprintVerdict>(), FingerprintVerdict::failed);
    // Qt keeps a named connection in its own table until it is removed by that name.
    QDBusConnection::disconnectFromBus(name);
}
