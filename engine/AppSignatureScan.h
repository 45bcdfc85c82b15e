#pragma once

#include "engine/Records.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rodad {

class CodeSignature;

// Verdict on one bundle; none when it cannot be judged on this machine.
using SignatureVerdict = std::function<std::optional<SignatureKind>(const QString& bundlePath)>;

// Judges a bundle with the code-signing service; none when the service is missing.
std::optional<SignatureKind> signatureKind(const QString& bundlePath, const CodeSignature& service);

// The verdict the program uses: signatureKind with the given service.
SignatureVerdict signatureVerdict(std::shared_ptr<const CodeSignature> service);

// Every application of "/Applications" (under rootFolder) and of the user's
// "Applications", one level of sub-folders deep, in scan order. Bundles without a
// verdict are left out, so where nothing can judge a signature the list stays empty.
std::vector<AppSignature> scanApplications(const QString& rootFolder, const QString& homeFolder,
                                           const SignatureVerdict& verdict);

} // namespace rodad
