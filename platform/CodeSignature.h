#pragma once

#include <QString>

#include <optional>

namespace rodad {

// Outcome of one code-signing check of a bundle.
enum class SignatureCheck {
    passed,
    failed,          // the signature does not satisfy the check
    unsignedCode,    // the bundle carries no signature at all
    notCode,         // the bundle cannot be opened as code
    badRequirement,  // the requirement text could not be compiled
};

// The platform's code-signing service. A check looks at the signature structure and its
// requirements only; neither the executable nor the resource files are hashed.
class CodeSignature {
public:
    virtual ~CodeSignature() = default;
    // False where there is no code-signing service: no bundle can be judged.
    virtual bool isAvailable() const = 0;
    // Validity of the bundle's signature, against a requirement text when one is given.
    virtual SignatureCheck check(const QString& bundlePath, const std::optional<QString>& requirement) const = 0;
};

// This machine: there is no code-signing service to ask.
class NoCodeSignature final : public CodeSignature {
public:
    bool isAvailable() const override;
    SignatureCheck check(const QString& bundlePath, const std::optional<QString>& requirement) const override;
};

} // namespace rodad
