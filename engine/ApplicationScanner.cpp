/*
 * Ties the signature scan to the running machine; folders and signing service are looked up at
 * each call, not when the scanner is made.
 */
#include "engine/ApplicationScanner.h"

#include "engine/AppSignatureScan.h"
#include "engine/SystemSources.h"

namespace rodad {

ApplicationScanner defaultApplicationScanner()
{
    return [] {
        const SystemSources sources = SystemSources::thisMachine();
        return scanApplications(sources.rootFolder, sources.homeFolder, signatureVerdict(sources.codeSignature));
    };
}

} // namespace rodad
