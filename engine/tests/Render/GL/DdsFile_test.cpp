// Cube and volume DDS files read for the device: the mip count of the header is checked before it
// drives the shifts that skip each face's further levels.
#include "Support/ImageTestSupport.h"

#include "Render/GL/DdsFile.h"

#include <gtest/gtest.h>

namespace {

using namespace imagetest;

// A 16 x 16 plain 32-bit cube file with all six faces, each with the given mip count.
Bytes cubeFile(std::uint32_t mipCount)
{
    std::size_t perFace = 0;
    for (std::uint32_t side = 16, level = 0; level < std::max(mipCount, 1u) && level < 5; ++level, side /= 2)
        perFace += std::size_t(side) * side * 4;
    Bytes file = makePlainDds(16, 16, counting(perFace * 6));
    put32le(file, 28, mipCount);
    put32le(file, 112, 0x200 | 0xFC00);
    return file;
}

TEST(DdsFileTest, MipCountBeyondTheLargestSideIsRefused)
{
    Render::DdsSurfaces surfaces;
    std::string error;
    const Bytes full = cubeFile(5);   // 16, 8, 4, 2, 1
    ASSERT_TRUE(Render::readDdsSurfaces(full.data(), full.size(), true, surfaces, error)) << error;
    EXPECT_EQ(surfaces.surfaces.size(), 6u);
    EXPECT_EQ(surfaces.surfaces[5].size(), 16u * 16u * 4u);

    for (std::uint32_t mips : {6u, 33u, 255u}) {
        const Bytes file = cubeFile(mips);
        EXPECT_FALSE(Render::readDdsSurfaces(file.data(), file.size(), true, surfaces, error)) << mips;
        EXPECT_EQ(error, "bad mip count");
    }
}

} // namespace
