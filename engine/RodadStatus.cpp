#include "engine/RodadStatus.h"

#include <algorithm>

namespace rodad {

std::optional<RodadStatus> rodadStatusFromRaw(int raw)
{
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<RodadStatus>(raw);
}

std::optional<SignatureKind> signatureKindFromRaw(int raw)
{
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return static_cast<SignatureKind>(raw);
}

std::optional<RodadStatus> maxStatus(const std::vector<RodadStatus>& statuses)
{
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

} // namespace rodad
