/*
 * Asks statvfs about one mount point and turns its block counts into byte figures.
 */
#include "platform/VolumeInfo.h"

#include <sys/statvfs.h>

namespace rodad {

namespace {

std::optional<std::int64_t> bytes(std::uint64_t blocks, std::uint64_t blockSize)
{
    std::uint64_t product = 0;
    // Guards the multiplication and the signed range separately: 2^52 blocks of 4096 bytes make
    // 2^64 and overflow, while 2^51 make 2^63, one more than INT64_MAX.
    if (__builtin_mul_overflow(blocks, blockSize, &product) || product > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return static_cast<std::int64_t>(product);
}

} // namespace

VolumeCapacities capacitiesOf(const struct statvfs& info)
{
    // f_bavail leaves out the blocks kept for root: what the user can still fill.
    return VolumeCapacities{bytes(info.f_blocks, info.f_frsize), bytes(info.f_bavail, info.f_frsize)};
}

StatvfsVolumeInfo::StatvfsVolumeInfo(QString mountPoint) : m_mountPoint(std::move(mountPoint)) {}

std::optional<VolumeCapacities> StatvfsVolumeInfo::startupVolume() const
{
    struct statvfs info {};
    if (::statvfs(m_mountPoint.toLocal8Bit().constData(), &info) != 0)
        return std::nullopt;
    return capacitiesOf(info);
}

} // namespace rodad
