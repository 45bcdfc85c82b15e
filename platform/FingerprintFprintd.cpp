/*
 * Talks to fprintd over D-Bus without blocking: each reply starts the next step. A verification
 * asks for the default device, claims it, subscribes to its status signal, starts the scan and
 * waits for a result. Results, refused steps, the timer, the loss of the service, cancelling and
 * destruction all end in finishVerification(), which undoes only what m_listening, m_started and
 * m_claimed say was set up. The counters m_check and m_round let a late reply notice that its
 * request is over. The availability check claims nothing and can run beside a verification.
 */
#include "platform/FingerprintFprintd.h"

#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QStringList>

namespace rodad {

namespace {

const QString kService = QStringLiteral("net.reactivated.Fprint");
const QString kManagerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const QString kManagerInterface = QStringLiteral("net.reactivated.Fprint.Manager");
const QString kDeviceInterface = QStringLiteral("net.reactivated.Fprint.Device");
const QString kNoEnrolledPrints = QStringLiteral("net.reactivated.Fprint.Error.NoEnrolledPrints");
const QString kVerifyStatus = QStringLiteral("VerifyStatus");
// fprintd reads an empty user name as the user making the call.
const QString kCallingUser;

bool isReply(const QDBusMessage& message)
{
    return message.type() == QDBusMessage::ReplyMessage;
}

// The device path of a GetDefaultDevice answer; empty for an error or an answer of another shape.
QString devicePath(const QDBusMessage& reply)
{
    if (!isReply(reply) || reply.arguments().isEmpty())
        return {};
    const QVariant value = reply.arguments().front();
    if (value.metaType() != QMetaType::fromType<QDBusObjectPath>())
        return {};
    return value.value<QDBusObjectPath>().path();
}

// Having no prints can arrive as a named error or as an empty list, and both mean notEnrolled.
// Other errors, and answers of another type, mean unavailable.
FingerprintAvailability availabilityFromFingers(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorName() == kNoEnrolledPrints ? FingerprintAvailability::notEnrolled
                                                      : FingerprintAvailability::unavailable;
    if (reply.arguments().isEmpty() || reply.arguments().front().metaType() != QMetaType::fromType<QStringList>())
        return FingerprintAvailability::unavailable;
    return reply.arguments().front().toStringList().isEmpty() ? FingerprintAvailability::notEnrolled
                                                              : FingerprintAvailability::available;
}

} // namespace

FprintdFingerprintService::FprintdFingerprintService(QDBusConnection bus, std::chrono::milliseconds callTimeout,
                                                     std::chrono::milliseconds verifyTimeout, QObject* parent)
    : FingerprintService(parent), m_bus(std::move(bus)), m_callTimeoutMs(static_cast<int>(callTimeout.count()))
{
    m_verifyTimer.setSingleShot(true);
    m_verifyTimer.setInterval(verifyTimeout);
    connect(&m_verifyTimer, &QTimer::timeout, this, [this] { finishVerification(FingerprintVerdict::failed); });
    m_watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    // Without this, a service that stops in the middle of a scan would leave the round waiting for
    // its timer. When no round is running, the call does nothing.
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { finishVerification(FingerprintVerdict::failed); });
}

FprintdFingerprintService::~FprintdFingerprintService()
{
    // The reader is still stopped and released, but no signal is sent from an object that is being
    // destroyed.
    finishVerification(FingerprintVerdict::cancelled, false);
}

QDBusConnection FprintdFingerprintService::systemBus()
{
    return QDBusConnection::systemBus();
}

void FprintdFingerprintService::checkAvailability()
{
    // A newer check outdates the older one: after two quick calls the replies carrying 1 are
    // dropped and only check 2 reports.
    const quint64 check = ++m_check;
    call(kManagerPath, kManagerInterface, QStringLiteral("GetDefaultDevice"), {}, [this, check](const QDBusMessage& reply) {
        if (check != m_check)
            return;
        const QString device = devicePath(reply);
        if (device.isEmpty()) {
            emit availabilityChecked(FingerprintAvailability::unavailable);
            return;
        }
        call(device, kDeviceInterface, QStringLiteral("ListEnrolledFingers"), {kCallingUser},
             [this, check](const QDBusMessage& fingers) {
                 if (check == m_check)
                     emit availabilityChecked(availabilityFromFingers(fingers));
             });
    });
}

void FprintdFingerprintService::startVerification()
{
    // A second start during a round is ignored; its caller gets the verdict of the round already
    // running.
    if (m_verifying)
        return;
    m_verifying = true;
    // Ending a round raises the counter too: a start gives 1, cancelling makes it 2 and the next
    // start 3, so a reply still carrying 1 matches neither.
    const quint64 round = ++m_round;
    // The limit covers the whole round, the D-Bus steps included, and a request to scan again does
    // not restart it.
    m_verifyTimer.start();
    call(kManagerPath, kManagerInterface, QStringLiteral("GetDefaultDevice"), {}, [this, round](const QDBusMessage& reply) {
        if (round != m_round)
            return;
        // Stored only after the round check, or a late reply could replace the device of a newer
        // round.
        m_device = devicePath(reply);
        if (m_device.isEmpty()) {
            finishVerification(FingerprintVerdict::failed);
            return;
        }
        // The claim's reply needs its own copy of the path: finishVerification() clears m_device,
        // and a claim granted after that must still be released.
        const QString device = m_device;
        call(device, kDeviceInterface, QStringLiteral("Claim"), {kCallingUser}, [this, round, device](const QDBusMessage& claim) {
            if (round != m_round) {
                // The round ended while the claim was on its way: give the reader back.
                if (isReply(claim))
                    send(device, kDeviceInterface, QStringLiteral("Release"));
                return;
            }
            if (!isReply(claim)) {
                finishVerification(FingerprintVerdict::failed);
                return;
            }
            // Set only once the claim is granted, so a refused claim ends the round without a
            // Release.
            m_claimed = true;
            // Subscribed before VerifyStart is sent, so that a status arriving right after the
            // start is not lost. The slot is found by its text, so it has to change together with
            // onVerifyStatus().
            m_listening = m_bus.connect(kService, device, kDeviceInterface, kVerifyStatus, this,
                                        SLOT(onVerifyStatus(QString, bool)));
            // Counted as started from now, so that any way out stops it before releasing.
            m_started = true;
            call(device, kDeviceInterface, QStringLiteral("VerifyStart"), {QStringLiteral("any")},
                 [this, round](const QDBusMessage& start) {
                     // A successful start settles nothing, as the verdict comes by signal. If the
                     // round is already over, finishVerification() has sent the stop itself.
                     if (round != m_round || isReply(start))
                         return;
                     // Refused: nothing to stop, and fprintd answers a stop with an error.
                     m_started = false;
                     // m_claimed is still true here, so the reader is released even though no stop
                     // is sent.
                     finishVerification(FingerprintVerdict::failed);
                 });
        });
    });
}

void FprintdFingerprintService::cancelVerification()
{
    finishVerification(FingerprintVerdict::cancelled);
}

void FprintdFingerprintService::onVerifyStatus(const QString& result, bool done)
{
    // A status already on its way can still be delivered after the round has ended.
    if (!m_verifying)
        return;
    // The two clear verdicts end the round whatever done says. Other results end it only when done
    // is set or they name a lost device or an unknown error, so "verify-retry-scan" with done
    // false changes nothing.
    if (result == QLatin1String("verify-match"))
        finishVerification(FingerprintVerdict::match);
    else if (result == QLatin1String("verify-no-match"))
        finishVerification(FingerprintVerdict::noMatch);
    else if (done || result == QLatin1String("verify-disconnected") || result == QLatin1String("verify-unknown-error"))
        finishVerification(FingerprintVerdict::failed);
    // Otherwise a request to scan again (too short, not centred…): keep waiting.
}

// onReply runs later from the event loop, with an answer or with an error, a timeout included. It
// is tied to this object, so it does not run once the object is gone; callers compare their
// counter themselves.
void FprintdFingerprintService::call(const QString& path, const QString& interface, const QString& method,
                                     const QVariantList& arguments, std::function<void(const QDBusMessage&)> onReply)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    if (!m_bus.isConnected()) {
        // Qt gives no pending call at all without a bus (no system bus here): answer with an error, later, as a bus would.
        QTimer::singleShot(0, this, [message, onReply = std::move(onReply)] {
            onReply(message.createErrorReply(QDBusError::Disconnected, QStringLiteral("no bus")));
        });
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, m_callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, onReply = std::move(onReply)] {
        // Deletion is put off because the watcher is still emitting its signal, and its reply is
        // read on the next line.
        watcher->deleteLater();
        onReply(watcher->reply());
    });
}

// No reply is awaited and an error goes unnoticed, which suits the closing calls: they have
// nothing to continue with and are also made from the destructor.
void FprintdFingerprintService::send(const QString& path, const QString& interface, const QString& method,
                                     const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    m_bus.send(message);
}

// The first caller decides the verdict. Later ones, such as a timeout after a match, find
// m_verifying false and leave without a second signal.
void FprintdFingerprintService::finishVerification(FingerprintVerdict verdict, bool announce)
{
    if (!m_verifying)
        return;
    m_verifying = false;
    ++m_round;
    m_verifyTimer.stop();
    // The arguments must equal those of the connect call, and m_device is needed for all three
    // closing steps, so it is cleared only after them.
    if (m_listening)
        m_bus.disconnect(kService, m_device, kDeviceInterface, kVerifyStatus, this, SLOT(onVerifyStatus(QString, bool)));
    // The stop goes out before the release, because fprintd accepts it only from the client that
    // holds the device.
    if (m_started)
        send(m_device, kDeviceInterface, QStringLiteral("VerifyStop"));
    if (m_claimed)
        send(m_device, kDeviceInterface, QStringLiteral("Release"));
    m_listening = m_started = m_claimed = false;
    m_device.clear();
    // Emitted last, with all state reset, so a receiver may start the next round from within its
    // slot.
    if (announce)
        emit verificationFinished(verdict);
}

} // namespace rodad
