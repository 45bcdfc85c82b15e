#pragma once

#include "engine/CommandRunner.h"
#include "engine/Records.h"

namespace rodad {

class VolumeInfo;

// The internal disk behind the start-up volume, found with three disk-utility queries
// ("/", its physical store, the whole disk), plus the start-up volume's capacities.
// Never fails: unreadable answers give "Disco interno", absent values and unknown.
StorageInfo readStorageInfo(const CommandRunner& run, const VolumeInfo& volumes);

// Status from the S.M.A.R.T. text, an ok status turned into a warning when the
// volume is more than 90 % full.
RodadStatus storageStatus(const StorageInfo& storage);

} // namespace rodad
