#include "engine/ApplicationScanner.h"

namespace rodad {

ApplicationScanner defaultApplicationScanner()
{
    // Until the signature scan joins the engine, the model sees no applications.
    return [] { return std::vector<AppSignature>(); };
}

} // namespace rodad
