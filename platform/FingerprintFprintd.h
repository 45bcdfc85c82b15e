#pragma once

#include "platform/FingerprintService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class QDBusServiceWatcher;

namespace rodad {

// The fingerprint service fprintd ("net.reactivated.Fprint") on the given bus: its
// default device, the enrolled fingers of the calling user, and a claim / verify "any" /
// release round. Every call is asynchronous with a bounded wait, so a service that never
// answers cannot freeze the window. The device is released on every way out: an
// answer, an error, cancelling, the time limit, the service leaving the bus, and
// destruction.
class FprintdFingerprintService final : public FingerprintService {
    Q_OBJECT
public:
    explicit FprintdFingerprintService(QDBusConnection bus,
                                       std::chrono::milliseconds callTimeout = std::chrono::seconds(5),
                                       std::chrono::milliseconds verifyTimeout = std::chrono::seconds(30),
                                       QObject* parent = nullptr);
    ~FprintdFingerprintService() override;

    // The system bus, where fprintd lives.
    static QDBusConnection systemBus();

    void checkAvailability() override;
    void startVerification() override;
    void cancelVerification() override;
    bool isVerifying() const override { return m_verifying; }

private slots:
    void onVerifyStatus(const QString& result, bool done);

private:
    void call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
              std::function<void(const QDBusMessage&)> onReply);
    void send(const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments = {});
    void finishVerification(FingerprintVerdict verdict, bool announce = true);

    QDBusConnection m_bus;
    int m_callTimeoutMs;
    QTimer m_verifyTimer;
    QDBusServiceWatcher* m_watcher = nullptr;
    quint64 m_check = 0;   // the latest availability check; older answers are dropped
    quint64 m_round = 0;   // the latest verification round; older answers are dropped
    bool m_verifying = false;
    QString m_device;      // the device of the running round
    bool m_claimed = false;
    bool m_started = false;
    bool m_listening = false;
};

} // namespace rodad
