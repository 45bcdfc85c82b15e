#pragma once

namespace rodad {

// The signed-in iCloud identity of the current user, as the file manager's
// ubiquity identity token reports it. Only whether there is one is ever asked.
class CloudIdentity {
public:
    virtual ~CloudIdentity() = default;
    virtual bool hasIdentityToken() const = 0;
};

// This machine has no iCloud service: there is never a token.
class NoCloudIdentity final : public CloudIdentity {
public:
    bool hasIdentityToken() const override;
};

} // namespace rodad
