#pragma once

#include <QObject>

namespace rodad {

enum class FingerprintAvailability { available, notEnrolled, unavailable };

enum class FingerprintVerdict {
    match,      // an enrolled finger was recognised
    noMatch,    // a finger was read and not recognised
    cancelled,  // stopped by cancelVerification()
    failed,     // no reader, an error of the service, the service gone or the time up
};

// The machine's fingerprint reader. Every answer arrives later, on this object's thread,
// as a signal; deleting the object drops any answer still due and frees the reader.
class FingerprintService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Answers once with availabilityChecked; a newer check supersedes an older one.
    virtual void checkAvailability() = 0;
    // Takes the reader and waits for one enrolled finger; answers once with
    // verificationFinished. Ignored while a verification is running.
    virtual void startVerification() = 0;
    // Stops a running verification, which then answers cancelled.
    virtual void cancelVerification() = 0;
    virtual bool isVerifying() const = 0;

signals:
    void availabilityChecked(rodad::FingerprintAvailability availability);
    void verificationFinished(rodad::FingerprintVerdict verdict);
};

} // namespace rodad
