/*
 * Converts stored numbers to the two severity scales and gives each value its symbol, label,
 * status or explanation. The conversions rely on both enums running from 0 to 4 without gaps, so a
 * new value needs a wider range check as well as a new case in the switches.
 */
#include "engine/RodadStatus.h"

#include <algorithm>

namespace rodad {

std::optional<RodadStatus> rodadStatusFromRaw(int raw)
{
    // The cast itself would accept any int, so this check is what keeps out foreign numbers: 4
    // becomes problem, while 5 and -1 give none.
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<RodadStatus>(raw);
}

std::optional<SignatureKind> signatureKindFromRaw(int raw)
{
    // The bounds belong to SignatureKind and only happen to equal those above; each must follow
    // its own enum.
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<SignatureKind>(raw);
}

std::optional<RodadStatus> maxStatus(const std::vector<RodadStatus>& statuses)
{
    // On an empty list max_element returns the end iterator, which must not be dereferenced.
    if (statuses.empty())
        return std::nullopt;
    return *std::max_element(statuses.begin(), statuses.end());
}

QString statusSymbol(RodadStatus status)
{
    switch (status) {
    case RodadStatus::ok: return QStringLiteral("checkmark.circle.fill");
    case RodadStatus::info: return QStringLiteral("info.circle.fill");
    case RodadStatus::unknown: return QStringLiteral("questionmark.circle.fill");
    case RodadStatus::warning: return QStringLiteral("exclamationmark.triangle.fill");
    case RodadStatus::problem: return QStringLiteral("xmark.octagon.fill");
    }
    return QStringLiteral("questionmark.circle.fill");
}

QString signatureKindLabel(SignatureKind kind)
{
    switch (kind) {
    case SignatureKind::apple: return QStringLiteral("Apple");
    case SignatureKind::identified: return QStringLiteral("Sviluppatore identificato");
    case SignatureKind::adhoc: return QStringLiteral("Firma locale");
    case SignatureKind::unsigned_: return QStringLiteral("Senza firma");
    case SignatureKind::invalid: return QStringLiteral("Firma non valida");
    }
    return QStringLiteral("Firma non valida");
}

// RodadModel::startupStatus() repeats this mapping for the flagged kinds, so a change here has to
// be made there too.
RodadStatus signatureKindStatus(SignatureKind kind)
{
    switch (kind) {
    case SignatureKind::apple:
    case SignatureKind::identified: return RodadStatus::ok;
    case SignatureKind::adhoc:
    case SignatureKind::unsigned_: return RodadStatus::warning;
    case SignatureKind::invalid: return RodadStatus::problem;
    }
    // A value outside the enum gets the worst verdict, in line with the fallback label.
    return RodadStatus::problem;
}

QString signatureKindExplanation(SignatureKind kind)
{
    switch (kind) {
    case SignatureKind::apple:
    case SignatureKind::identified:
        return QStringLiteral("Firmata da Apple o da uno sviluppatore registrato presso Apple.");
    case SignatureKind::adhoc:
        return QStringLiteral("Firmata solo localmente: è normale per app compilate in proprio, ma la provenienza "
                              "non è verificata.");
    case SignatureKind::unsigned_: return QStringLiteral("Nessuna firma: non è possibile sapere chi l'ha creata.");
    case SignatureKind::invalid:
        return QStringLiteral("La firma non corrisponde: l'app potrebbe essere stata modificata dopo la firma.");
    }
    // Unlike the label and the status, the explanation has no fallback text and stays empty.
    return {};
}

} // namespace rodad
