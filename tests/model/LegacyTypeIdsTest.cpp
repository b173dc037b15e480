/*
 * Checks the two legacy type-id tables: the analog table rewrites 212 distinct ids in place and
 * leaves all other ids alone, and the low table moves ids 10 to 18 onto consecutive values.
 */
#include "model/LegacyTypeIds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(LegacyTypeIdsTest, AnalogTableMapsTwoHundredTwelveDistinctIds) {
    EXPECT_EQ(CountLegacyAnalogPointTypeIds(), 212);
    struct Case {
        int old;
        int now;
    };
    const Case cases[] = {{1000, 1003},       {1042, 1040},       {1043, 1041},       {2010, 2009},
                          {3000, 0x60000014}, {3001, 0x60000002}, {3008, 0x60000009}, {3124, 0x60000084},
                          {4015, static_cast<int>(0xA0000023u)},  {5001, 0x50000000}, {5000, 0x50000000},
                          {6504, static_cast<int>(0x94000000u)},  {999, 999},         {1001, 1001},
                          {3016, 3016},       {6505, 6505},       {-1, -1}};
    for (const Case& c : cases) {
        int id = c.old;
        RemapLegacyAnalogPointTypeId(&id);
        EXPECT_EQ(id, c.now) << c.old;
    }
    int changed = 0;
    // Sweeps ids -10 to 6999 and counts those that change. Finding all 212 means every remapped id
    // lies in this range.
    for (int id = -10; id < 7000; ++id) {
        int mapped = id;
        RemapLegacyAnalogPointTypeId(&mapped);
        if (mapped != id) ++changed;
    }
    EXPECT_EQ(changed, 212);
    // A null pointer must be accepted without effect.
    RemapLegacyAnalogPointTypeId(nullptr);
}

TEST(LegacyTypeIdsTest, LowTableMapsTenToEighteen) {
    for (int id = 0; id < 30; ++id) {
        int mapped = id;
        RemapLegacyTypeIdLow(&mapped);
        // Id 10 maps to 0x08000026 and each next id to the next value, so 18 maps to 0x0800002E;
        // every other id is unchanged.
        EXPECT_EQ(mapped, id >= 10 && id <= 18 ? 0x08000026 + id - 10 : id);
    }
}

}  // namespace
