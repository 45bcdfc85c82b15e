/*
 * Answers the token question with a constant, consulting nothing.
 */
#include "platform/CloudIdentity.h"

namespace rodad {

bool NoCloudIdentity::hasIdentityToken() const
{
    return false;
}

} // namespace rodad
