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

// The verdict the program uses: signatureKind with the given service. Empty when the
// service is missing or unavailable, so the scan knows up front that it cannot judge.
SignatureVerdict signatureVerdict(std::shared_ptr<const CodeSignature> service);

// Every application of "/Applications" (under rootFolder) and of the user's
// "Applications", one level of sub-folders deep, in scan order. None ("not checked")
// when there is no verdict or a bundle cannot be judged, never an empty list that
// would read as "nothing flagged".
std::optional<std::vector<AppSignature>> scanApplications(const QString& rootFolder, const QString& homeFolder,
                                                          const SignatureVerdict& verdict);

} // namespace rodad
