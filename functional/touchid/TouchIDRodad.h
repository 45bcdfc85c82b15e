#pragma once

#include "platform/FingerprintService.h"

#include <QString>

namespace rodad::TouchIDRodad {

enum class Availability { available, notEnrolled, unavailable, lockedOut };

// The reason shown in the prompt while the sensor waits for a finger.
inline const QString kReason = QStringLiteral("verificare che il sensore Touch ID funzioni");

// The fingerprint service has no lock-out state, so lockedOut never comes from here.
Availability availabilityFrom(FingerprintAvailability availability);

struct Reply {
    bool success = false;
    QString message;
};

// The success flag and the Italian message of a finished verification.
Reply handleReply(FingerprintVerdict verdict);

} // namespace rodad::TouchIDRodad
