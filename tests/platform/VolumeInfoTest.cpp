/*
 * The arithmetic is checked on hand-filled statvfs structures, then the real call is compared with
 * Qt's figures for the same folder.
 */
#include "platform/VolumeInfo.h"
#include "support/TempTree.h"

#include <QStorageInfo>

#include <gtest/gtest.h>

#include <sys/statvfs.h>

using namespace rodad;

TEST(StatvfsVolumeInfo, FiguresAreFragmentsTimesFragmentSizeAndTheUsersShare)
{
    struct Case {
        const char* what;
        std::uint64_t blocks, free, available, fragmentSize, blockSize;
        std::optional<std::int64_t> total, userAvailable;
    };
    // In the first case 1000 * 4096 gives the total, and 200 * 4096 gives 819200 for the user, not
    // the 300 free fragments. Each figure overflows on its own: an uncountable total is left empty
    // while 10 * 4096 is still reported. In the last case halving the odd INT64_MAX drops 1, so
    // doubling gives INT64_MAX - 1.
    const Case cases[] = {
        // The block size is only the preferred transfer size; the root reserve is not the user's.
        {"fragments, not blocks", 1000, 300, 200, 4096, 1 << 20, 4'096'000, 819'200},
        {"a full disk", 1000, 0, 0, 512, 512, 512'000, 0},
        {"too large to count", UINT64_MAX / 2, 10, 10, 4096, 4096, std::nullopt, 40'960},
        {"just inside", std::uint64_t(INT64_MAX) / 2, 0, 0, 2, 2, INT64_MAX - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct statvfs info {};
        info.f_blocks = c.blocks;
        info.f_bfree = c.free;
        info.f_bavail = c.available;
        info.f_frsize = c.fragmentSize;
        info.f_bsize = c.blockSize;
        const VolumeCapacities figures = capacitiesOf(info);
        EXPECT_EQ(figures.total, c.total);
        EXPECT_EQ(figures.available, c.userAvailable);
    }
}

TEST(StatvfsVolumeInfo, AgreesWithQtsReadingOfTheSameVolume)
{
    TempTree tree;
    const std::optional<VolumeCapacities> volume = StatvfsVolumeInfo(tree.path()).startupVolume();
    ASSERT_TRUE(volume);
    ASSERT_TRUE(volume->total);
    ASSERT_TRUE(volume->available);
    const QStorageInfo storage(tree.path());
    ASSERT_TRUE(storage.isValid());
    EXPECT_EQ(*volume->total, storage.bytesTotal());
    EXPECT_GT(*volume->total, 0);
    // Free space can change between two readings, so it is held to a bound instead of Qt's figure.
    EXPECT_LE(*volume->available, *volume->total);
}

TEST(StatvfsVolumeInfo, MissingMountPointGivesNone)
{
    TempTree tree;
    EXPECT_FALSE(StatvfsVolumeInfo(tree.path(QStringLiteral("missing"))).startupVolume());
}
