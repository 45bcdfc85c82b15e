/*
 * Maps the fingerprint service's enums to what the Touch ID view shows: a readiness state before a
 * try, then a success flag with an Italian sentence after it. Both functions are plain switches
 * that keep no state.
 */
#include "functional/touchid/TouchIDRodad.h"

namespace rodad::TouchIDRodad {

Availability availabilityFrom(FingerprintAvailability availability)
{
    switch (availability) {
    case FingerprintAvailability::available:
        return Availability::available;
    case FingerprintAvailability::notEnrolled:
        return Availability::notEnrolled;
    case FingerprintAvailability::unavailable:
        return Availability::unavailable;
    }
    // Reached only by a value outside the named enumerators, which then counts as no reader.
    return Availability::unavailable;
}

Reply handleReply(FingerprintVerdict verdict)
{
    switch (verdict) {
    case FingerprintVerdict::match:
        return {true, QStringLiteral("Impronta riconosciuta: il sensore funziona.")};
    case FingerprintVerdict::cancelled:
        return {false, QStringLiteral("Prova annullata.")};
    // Both verdicts share the message below, so the operator sees no difference between them.
    case FingerprintVerdict::noMatch:
    case FingerprintVerdict::failed:
        break;
    }
    return {false, QStringLiteral("Impronta non riconosciuta. Riprova; se non viene mai riconosciuta il sensore "
                                  "può essere difettoso.")};
}

} // namespace rodad::TouchIDRodad
