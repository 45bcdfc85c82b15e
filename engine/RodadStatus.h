#pragma once

#include <QString>

#include <compare>
#include <optional>
#include <vector>

namespace rodad {

// Raw values are the severity order: the worst status is the largest value.
enum class RodadStatus : int { ok = 0, info = 1, unknown = 2, warning = 3, problem = 4 };

// Raw values order the verdicts the same way as RodadStatus.
enum class SignatureKind : int { apple = 0, identified = 1, adhoc = 2, unsigned_ = 3, invalid = 4 };

inline std::strong_ordering operator<=>(RodadStatus a, RodadStatus b)
{
    return static_cast<int>(a) <=> static_cast<int>(b);
}
inline std::strong_ordering operator<=>(SignatureKind a, SignatureKind b)
{
    return static_cast<int>(a) <=> static_cast<int>(b);
}

std::optional<RodadStatus> rodadStatusFromRaw(int raw);
std::optional<SignatureKind> signatureKindFromRaw(int raw);

// Highest status; none for an empty list.
std::optional<RodadStatus> maxStatus(const std::vector<RodadStatus>& statuses);

// Symbol name of a status, shared by sidebar, pills, tiles and report rows.
QString statusSymbol(RodadStatus status);

// The words of a signature verdict, shared by the start-up page and the report:
// "Apple", "Sviluppatore identificato", "Firma locale", "Senza firma", "Firma non valida".
QString signatureKindLabel(SignatureKind kind);
// Ok for Apple and identified developers, warning for ad hoc and unsigned, problem for invalid.
RodadStatus signatureKindStatus(SignatureKind kind);
// One sentence telling the operator what the verdict means.
QString signatureKindExplanation(SignatureKind kind);

} // namespace rodad
