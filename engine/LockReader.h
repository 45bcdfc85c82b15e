#pragma once

#include "engine/CommandRunner.h"
#include "engine/Records.h"
#include "engine/SystemSources.h"

#include <QString>
#include <QVariantMap>

#include <vector>

namespace rodad {

enum class AccountState { signedIn, none, unknown };
enum class FindMyState { on, off, unknown };

struct FindMyReading {
    AccountState account = AccountState::unknown;
    FindMyState findMy = FindMyState::unknown;
};

// The four rows of the locks section, always in this order: activation lock, Find My,
// remote management, the account of the current user. Never fails: every source that
// cannot be read falls through to the next, and finally to an unknown row.
std::vector<RodadItem> readLockItems(const QVariantMap& hardware, const SystemSources& sources);

// Account and Find My from the account preferences: the user-defaults suite, then the
// defaults tool, then the preferences file itself; the first one readable decides.
FindMyReading readFindMyState(const SystemSources& sources);

// Traces of a signed-in iCloud account in the home folder, or an identity token.
bool isICloudSignedIn(const SystemSources& sources);

// The Find My token in NVRAM; false also when the probe could not run.
bool hasFindMyNvramToken(const CommandRunner& run);

// Address of the web page where an owner removes a device from the account; its path is "/find".
QString findMyRemovalAddress();

} // namespace rodad
