/*
 * Old analog point-type ids are kept as ranges in one ascending table that a compile-time check
 * guards. So RemapLegacyAnalogPointTypeId can find an id's range by binary search and replace the
 * id by the range's new id, offset by its place in the range when the range is a run. The low
 * remap is a plain offset, and the count adds up the range sizes.
 */
#include "model/LegacyTypeIds.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Old ids first..last map to a run of new ids from newFirst (run) or all to newFirst.
struct LegacyRange {
    // first and last are both inclusive; a range of one id has them equal.
    int first;
    int last;
    std::uint32_t newFirst;
    // With run set, the range maps one to one onto consecutive new ids; without it, every old id
    // gets newFirst, as {5000, 5001, 0x50000000, false} gives 0x50000000 for both.
    bool run;
};

// Ascending and without overlaps, so a look-up can bisect.
constexpr LegacyRange kAnalogRanges[] = {
    {1000, 1000, 1003, false},
    {1007, 1007, 1013, false},
    {1015, 1015, 1012, false},
    {1016, 1016, 2222, false},
    {1034, 1034, 1027, false},
    {1042, 1043, 1040, true},
    {1045, 1045, 1044, false},
    {1047, 1047, 1046, false},
    {1053, 1053, 1052, false},
    {1056, 1056, 1055, false},
    {1067, 1067, 1066, false},
    {1070, 1070, 1069, false},
    {1073, 1073, 1072, false},
    {1079, 1079, 1078, false},
    {1086, 1086, 1085, false},
    {1092, 1092, 1091, false},
    {1094, 1094, 1093, false},
    {1100, 1100, 1103, false},
    {1102, 1102, 1105, false},
    {1106, 1106, 1107, false},
    {1108, 1108, 1109, false},
    {1110, 1110, 1111, false},
    {1112, 1112, 1113, false},
    {1114, 1114, 1115, false},
    {1119, 1119, 1118, false},
    {1121, 1121, 1120, false},
    {1123, 1123, 1122, false},
    {1125, 1125, 1124, false},
    {2001, 2001, 2000, false},
    {2010, 2010, 2009, false},
    {2012, 2012, 2011, false},
    {2014, 2014, 2013, false},
    {2022, 2022, 2021, false},
    {2042, 2042, 2041, false},
    {2045, 2045, 2044, false},
    {2047, 2047, 2046, false},
    {2051, 2051, 2050, false},
    {2062, 2062, 2061, false},
    {2080, 2080, 2223, false},
    {2082, 2082, 2081, false},
    {2111, 2111, 2224, false},
    {2218, 2218, 2217, false},
    {2221, 2221, 2220, false},
    {3000, 3000, 0x60000014, false},
    {3001, 3008, 0x60000002, true},
    {3009, 3009, 0x6000000C, false},
    {3010, 3015, 0x6000000E, true},
    {3020, 3020, 0x60000017, false},
    {3021, 3021, 0x60000019, false},
    {3022, 3022, 0x60000001, false},
    {3023, 3023, 0x60000025, false},
    {3024, 3025, 0x6000000A, true},
    {3026, 3026, 0x6000000D, false},
    {3027, 3027, 0x60000024, false},
    {3030, 3031, 0x60000015, true},
    {3035, 3035, 0x60000031, false},
    {3040, 3041, 0x60000015, true},
    {3045, 3049, 0x6000003F, true},
    {3050, 3062, 0x60000032, true},
    {3063, 3081, 0x60000044, true},
    {3082, 3084, 0x6000003B, true},
    {3085, 3092, 0x60000057, true},
    {3093, 3100, 0x60000002, true},
    {3101, 3101, 0x6000000C, false},
    {3102, 3107, 0x6000000E, true},
    {3108, 3108, 0x60000001, false},
    {3109, 3109, 0x60000025, false},
    {3110, 3110, 0x60000019, false},
    {3111, 3111, 0x60000017, false},
    {3112, 3113, 0x6000000A, true},
    {3114, 3114, 0x6000000D, false},
    {3115, 3115, 0x60000024, false},
    {3116, 3124, 0x6000007C, true},
    {3988, 3988, 0x60000005, false},
    {3989, 3989, 0x60000013, false},
    {3990, 3990, 0x60000012, false},
    {3991, 3991, 0x60000011, false},
    {3992, 3992, 0x60000010, false},
    {3993, 3993, 0x6000000F, false},
    {3994, 3994, 0x6000000E, false},
    {3995, 3995, 0x6000000C, false},
    {3996, 3996, 0x60000009, false},
    {3997, 3997, 0x60000031, false},
    {3998, 3998, 0x60000015, false},
    {3999, 3999, 0x60000018, false},
    {4000, 4002, 0xA000001B, true},
    {4004, 4008, 0xA000001F, true},
    {4010, 4012, 0xA000001B, true},
    {4013, 4013, 0xA0000020, false},
    {4014, 4015, 0xA0000022, true},
    {4998, 4998, 0xA0000020, false},
    {4999, 4999, 0xA000001B, false},
    {5000, 5001, 0x50000000, false},
    {5002, 5003, 0x54000000, false},
    {5004, 5004, 0x50000000, false},
    {5005, 5005, 0x50000068, false},
    {5496, 5496, 0x54000085, false},
    {5497, 5497, 0x50000068, false},
    {5498, 5498, 0x5400007A, false},
    {5499, 5499, 0x50000079, false},
    {5500, 5501, 0x90000000, false},
    {5502, 5503, 0x94000000, false},
    {5998, 5998, 0x94000078, false},
    {5999, 5999, 0x9000007B, false},
    {6000, 6003, 0x50000000, false},
    {6004, 6007, 0x54000000, false},
    {6008, 6008, 0x50000000, false},
    {6009, 6009, 0x54000000, false},
    {6500, 6501, 0x90000000, false},
    {6502, 6504, 0x94000000, false},
};

// Each range must have first not above last and must begin after the previous one ends; ranges may
// touch, as 3008 and 3009 do.
constexpr bool IsAscending() {
    for (std::size_t i = 0; i < std::size(kAnalogRanges); ++i) {
        if (kAnalogRanges[i].first > kAnalogRanges[i].last) return false;
        if (i > 0 && kAnalogRanges[i - 1].last >= kAnalogRanges[i].first) return false;
    }
    return true;
}
// The lower_bound in the remap depends on this order, so an edit that breaks it stops the build
// instead of giving wrong look-ups.
static_assert(IsAscending(), "the legacy ranges must ascend without overlapping");

}  // namespace

void RemapLegacyAnalogPointTypeId(int* typeId) {
    if (!typeId) return;
    const int id = *typeId;
    const auto* end = std::end(kAnalogRanges);
    // Finds the first range whose last id is not below the id: for 1044 that is {1045, 1045, ...},
    // whose first is above 1044, so the id stays; past the table's end, as with 7000, it stays
    // too.
    const auto* it = std::lower_bound(std::begin(kAnalogRanges), end, id,
                                      [](const LegacyRange& range, int value) { return range.last < value; });
    if (it == end || id < it->first) return;
    // In a run the offset from the range's first id is added: 3005 in {3001, 3008, 0x60000002,
    // true} becomes 0x60000002 + 4 = 0x60000006. New ids from 0x80000000 up come back in the int
    // as negative values.
    const std::uint32_t mapped = it->newFirst + (it->run ? static_cast<std::uint32_t>(id - it->first) : 0u);
    *typeId = static_cast<int>(mapped);
}

void RemapLegacyTypeIdLow(int* typeId) {
    // 10 becomes 0x08000026, 14 becomes 0x0800002A and 18 becomes 0x0800002E; a null pointer or
    // any id outside 10..18 is left alone.
    if (typeId && *typeId >= 10 && *typeId <= 18) *typeId = 0x08000026 + (*typeId - 10);
}

int CountLegacyAnalogPointTypeIds() {
    int count = 0;
    // Each range adds its inclusive size, as {3063, 3081} adds 19; since ranges cannot overlap, no
    // old id is counted twice.
    for (const LegacyRange& range : kAnalogRanges) count += range.last - range.first + 1;
    return count;
}
