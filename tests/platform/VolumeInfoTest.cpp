#include "platform/VolumeInfo.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

using namespace rodad;

TEST(StatvfsVolumeInfo, BlocksTimesFragmentSize)
{
    TempTree tree;
    struct statvfs info {};
    ASSERT_EQ(::statvfs(tree.path().toLocal8Bit().constData(), &info), 0);
    const std::optional<VolumeCapacities> volume = StatvfsVolumeInfo(tree.path()).startupVolume();
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->total, static_cast<std::int64_t>(info.f_blocks * info.f_frsize));
    ASSERT_TRUE(volume->available);
    EXPECT_GT(*volume->total, 0);
    EXPECT_LE(*volume->available, *volume->total);
}

TEST(StatvfsVolumeInfo, MissingMountPointGivesNone)
{
    TempTree tree;
    EXPECT_FALSE(StatvfsVolumeInfo(tree.path(QStringLiteral("missing"))).startupVolume());
}
