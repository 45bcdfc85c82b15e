/*
 * Reports no service and answers notCode without looking at its arguments.
 */
#include "platform/CodeSignature.h"

namespace rodad {

bool NoCodeSignature::isAvailable() const
{
    return false;
}

SignatureCheck NoCodeSignature::check(const QString&, const std::optional<QString>&) const
{
    return SignatureCheck::notCode;
}

} // namespace rodad
