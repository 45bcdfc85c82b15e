#pragma once

#include <QString>

#include <cstdint>
#include <optional>

struct statvfs;

namespace rodad {

struct VolumeCapacities {
    std::optional<std::int64_t> total;      // bytes
    std::optional<std::int64_t> available;  // bytes the user may still fill
};

// The figures of a file system's answer: fragments times fragment size; available counts
// only what the user may fill (not the blocks kept for root). A figure too large is none.
VolumeCapacities capacitiesOf(const struct statvfs& info);

// Capacity figures of the start-up volume.
class VolumeInfo {
public:
    virtual ~VolumeInfo() = default;
    // None when the file system cannot be asked.
    virtual std::optional<VolumeCapacities> startupVolume() const = 0;
};

// This machine: statvfs of the root file system.
class StatvfsVolumeInfo final : public VolumeInfo {
public:
    explicit StatvfsVolumeInfo(QString mountPoint = QStringLiteral("/"));
    std::optional<VolumeCapacities> startupVolume() const override;

private:
    QString m_mountPoint;
};

} // namespace rodad
