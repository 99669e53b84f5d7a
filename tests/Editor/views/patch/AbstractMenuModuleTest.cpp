// The routing menu ID blocks: the end of every block at every sample-rate index, and the output patch address
// of each physical output.
#include <gtest/gtest.h>

#include "AbstractMenuModule.h"

namespace {

struct EndCase
{
    int first;
    int last;
    int end[6]; // at sample-rate index 0..5
};

// Every block with its ends as the sample rate rises.
// clang-format off
const EndCase kEnds[] = {
    {1, 8, {8, 8, 8, 8, 8, 8}},
    {9, 24, {24, 24, 24, 24, 24, 24}},
    {25, 88, {88, 88, 56, 56, 40, 40}},
    {89, 96, {96, 96, 96, 96, 92, 92}},
    {97, 104, {104, 104, 104, 104, 100, 100}},
    {105, 105, {105, 105, 105, 105, 105, 105}},
    {106, 106, {106, 106, 106, 106, 106, 106}},
    {107, 107, {107, 107, 107, 107, 107, 107}},
    {108, 139, {139, 139, 139, 139, 123, 123}},
    {140, 141, {141, 141, 141, 141, 141, 141}},
    {142, 143, {143, 143, 143, 143, 143, 143}},
    {144, 175, {175, 175, 175, 175, 159, 159}},
    {176, 177, {177, 177, 177, 177, 177, 177}},
    {178, 179, {179, 179, 179, 179, 179, 179}},
    {180, 180, {180, 180, 180, 180, 180, 180}},
    {181, 212, {212, 212, 212, 212, 196, 196}},
    {213, 218, {218, 218, 218, 218, 218, 218}},
};
// clang-format on

TEST(AbstractMenuModuleTest, EveryIdOfEveryBlockEndsWhereTheSampleRateSays)
{
    int covered = 0;
    for (const EndCase& c : kEnds) {
        for (int id = c.first; id <= c.last; ++id) {
            for (int fs = 0; fs < 6; ++fs) {
                EXPECT_EQ(AbstractMenuModule::getEndMenuID(id, fs), c.end[fs]) << "id " << id << " fs " << fs;
            }
            ++covered;
        }
    }
    EXPECT_EQ(covered, 218); // the blocks tile 1..218 without a gap
}

TEST(AbstractMenuModuleTest, IdsOutsideEveryBlockEndNowhere)
{
    for (const int id : {0, -1, 219, 1000}) {
        EXPECT_EQ(AbstractMenuModule::getEndMenuID(id, 0), 0) << id;
    }
}

TEST(AbstractMenuModuleTest, PhysicalOutputsMapToTheirPatchAddressAndPort)
{
    struct Case
    {
        int id;
        int address;
        int index;
    };
    const Case cases[] = {{1, 162, 0},   {8, 162, 7}, {9, 165, 0}, {24, 165, 15}, {25, 168, 0},
                          {88, 168, 63}, {89, 0, -5}, {0, 0, -5},  {218, 0, -5}};
    for (const Case& c : cases) {
        int index = -5;
        EXPECT_EQ(AbstractMenuModule::getOutPatchMessageID(c.id, index), c.address) << c.id;
        EXPECT_EQ(index, c.index) << c.id;
    }
}

} // namespace
