/*
 * Checks the feature object classes by building them through small templates. Ranged classes take
 * (owner, index), counted classes take (owner, index, count), and single classes take only the
 * owner. The ranged and counted helpers return the object's index paired with its area's index, so
 * one table row can check both against the same expected value. Later tests cover default
 * construction, copying and assignment of the area, whether the area sits inside the object, and
 * the clock object's text date and time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "model/TlvClockObject.h"
#include "model/TlvFeatureObjects.h"

namespace {

// Owner id passed to every constructor below; each helper expects GetId to return it, so the id
// comes from the owner argument and not from the index.
constexpr int kOwner = 7;

// (object index, area index) of an object built for that index.
template <class F>
std::pair<int, int> MakeRanged(int index) {
    // A newly built object must have its modified flag at 0 and report the owner as its id. Only
    // then are the two indexes read back.
    F f(kOwner, index);
    EXPECT_EQ(f.GetId(), kOwner);
    EXPECT_EQ(f.GetModified(), 0);
    return {f.GetIndex(), f.GetArea().GetIndex()};
}

// The count is a constructor argument here rather than a per-class maximum. GetCount must echo it,
// so the bound the table tests is the one that was passed in.
template <class F>
std::pair<int, int> MakeCounted(int index, int count) {
    F f(kOwner, index, count);
    EXPECT_EQ(f.GetId(), kOwner);
    EXPECT_EQ(f.GetCount(), count);
    return {f.GetIndex(), f.GetArea().GetIndex()};
}

template <class F>
int MakeSingle() {
    // Only classes whose kHasIndex is false may use this helper; the static_assert stops a ranged
    // class from being built without its index at compile time. A new single object also starts
    // with an empty name.
    static_assert(!F::kHasIndex);
    F f(kOwner);
    EXPECT_EQ(f.GetModified(), 0);
    EXPECT_TRUE(f.GetName().IsEmpty());
    return f.GetId();
}

// One row per ranged class: maxIndex is the highest index the class keeps, and make is that
// class's MakeRanged instance, so one loop covers every class.
struct RangedRow {
    const char* name;
    int maxIndex;
    std::pair<int, int> (*make)(int);
};

// count goes to both the constructor and the bound, so valid indexes run from 0 to count - 1.
struct CountedRow {
    const char* name;
    int count;
    std::pair<int, int> (*make)(int, int);
};

}  // namespace

TEST(FeatureObjects, IndexRuleOfEveryClass) {
    const RangedRow ranged[] = {
        {"TlvAlarmEvent", 63, &MakeRanged<TlvAlarmEvent>},
        {"TlvCANModule", 15, &MakeRanged<TlvCANModule>},
        {"TlvDataLogging", 63, &MakeRanged<TlvDataLogging>},
        {"TlvHARTModule", 15, &MakeRanged<TlvHARTModule>},
        {"TlvMotionModule", 15, &MakeRanged<TlvMotionModule>},
        {"TlvNokiaTerminalConnection", 4, &MakeRanged<TlvNokiaTerminalConnection>},
        {"TlvPIDModule", 15, &MakeRanged<TlvPIDModule>},
        {"TlvProfibusModule", 15, &MakeRanged<TlvProfibusModule>},
        {"TlvSerialEvent", 31, &MakeRanged<TlvSerialEvent>},
        {"TlvSSIModule", 15, &MakeRanged<TlvSSIModule>},
        {"TlvWiegandEvent", 31, &MakeRanged<TlvWiegandEvent>},
        {"TlvWiegandModule", 15, &MakeRanged<TlvWiegandModule>},
    };
    for (const RangedRow& row : ranged) {
        // Tags each failure with the class name, since all rows share the same expectations.
        SCOPED_TRACE(row.name);
        // Trace for a maxIndex of 15: index 15 gives (15, 15) and 1 gives (1, 1). Both 16 and -1
        // give (0, 0). An out-of-range index falls back to 0 instead of to the nearest end.
        EXPECT_EQ(row.make(row.maxIndex), std::make_pair(row.maxIndex, row.maxIndex));
        EXPECT_EQ(row.make(1), std::make_pair(1, 1));
        EXPECT_EQ(row.make(row.maxIndex + 1), std::make_pair(0, 0));
        EXPECT_EQ(row.make(-1), std::make_pair(0, 0));
    }

    const CountedRow counted[] = {
        {"TlvDigitalEvent", 128, &MakeCounted<TlvDigitalEvent>},
        {"TlvTimerEvent", 512, &MakeCounted<TlvTimerEvent>},
        {"TlvWiFiConfigObject", 6, &MakeCounted<TlvWiFiConfigObject>},
    };
    for (const CountedRow& row : counted) {
        SCOPED_TRACE(row.name);
        // For a count of 128, index 127 is kept, while 128 and -1 both become 0. The upper bound
        // is exclusive here, unlike maxIndex in the ranged rows, which is inclusive.
        EXPECT_EQ(row.make(row.count - 1, row.count), std::make_pair(row.count - 1, row.count - 1));
        EXPECT_EQ(row.make(row.count, row.count), std::make_pair(0, 0));
        EXPECT_EQ(row.make(-1, row.count), std::make_pair(0, 0));
    }

    // Single classes take only the owner, and that owner is what GetId returns.
    EXPECT_EQ(MakeSingle<TlvClockObject>(), kOwner);
    EXPECT_EQ(MakeSingle<TlvCommPortControl>(), kOwner);
    EXPECT_EQ(MakeSingle<TlvDNSResolver>(), kOwner);
    EXPECT_EQ(MakeSingle<TlvBrevantConfig>(), kOwner);
    EXPECT_EQ(MakeSingle<TlvIPSecurity>(), kOwner);
    EXPECT_EQ(MakeSingle<TlvModbusObject>(), kOwner);
    EXPECT_EQ(MakeSingle<TlvNokiaTerminalComm>(), kOwner);
    EXPECT_EQ(MakeSingle<TlvStatusWriteObject>(), kOwner);
    EXPECT_EQ(MakeSingle<TlvWirelessConfigObject>(), kOwner);
}

TEST(FeatureObjects, DefaultConstructionGivesNoOwnerAndIndexZero) {
    TlvAlarmEvent alarm;
    EXPECT_EQ(alarm.GetId(), -1);
    EXPECT_EQ(alarm.GetIndex(), 0);
    EXPECT_EQ(alarm.GetArea().GetIndex(), 0);
    // The counted class's one-argument constructor takes the count, not an owner, so GetId stays
    // -1 while GetCount is 512.
    TlvTimerEvent timer(512);
    EXPECT_EQ(timer.GetId(), -1);
    EXPECT_EQ(timer.GetIndex(), 0);
    EXPECT_EQ(timer.GetCount(), 512);
}

TEST(FeatureObjects, CopyOwnsItsOwnAreaAndKeepsFlagNotName) {
    TlvAlarmEvent first(3, 5);
    first.GetArea().deviation.level.value = 1.5f;
    first.SetModified(1);
    first.SetName("row 5");

    // The copy must get an area object of its own with equal contents. It keeps the owner, index
    // and modified flag, but not the name.
    TlvAlarmEvent copy(first);
    EXPECT_NE(&copy.GetArea(), &first.GetArea());
    EXPECT_EQ(copy.GetId(), 3);
    EXPECT_EQ(copy.GetIndex(), 5);
    EXPECT_EQ(copy.GetModified(), 1);
    EXPECT_TRUE(copy.GetName().IsEmpty());
    // Written as a negated operator!=, so this checks that the area's inequality operator finds
    // the contents equal.
    EXPECT_FALSE(copy.GetArea() != first.GetArea());

    // After this change the original must still hold 1.5, which shows the two areas are separate
    // objects and not merely separate addresses.
    copy.GetArea().deviation.level.value = 2.5f;
    EXPECT_EQ(first.GetArea().deviation.level.value, 1.5f);
}

TEST(FeatureObjects, AssignmentKeepsTheTargetsAreaObjectAndSelfAssignmentChangesNothing) {
    TlvTimerEvent source(4, 300, 512);
    source.GetArea().delay.value = 250;
    source.SetModified(1);
    TlvTimerEvent target(512);
    // Remembers the target's area address, to show that assignment copies into the existing area
    // instead of replacing it.
    const CMM_Timer* area = &target.GetArea();

    target = source;
    EXPECT_EQ(&target.GetArea(), area);
    EXPECT_EQ(target.GetArea().delay.value, 250);
    EXPECT_EQ(target.GetIndex(), 300);
    // Both sides were built with 512, so this shows the count survives assignment but not whether
    // it was copied.
    EXPECT_EQ(target.GetCount(), 512);
    EXPECT_EQ(target.GetId(), 4);
    EXPECT_EQ(target.GetModified(), 1);

    TlvTimerEvent& self = target;
    // Self-assignment through a reference: area address, area values and index must all stay as
    // they were.
    target = self;
    EXPECT_EQ(&target.GetArea(), area);
    EXPECT_EQ(target.GetArea().delay.value, 250);
    EXPECT_EQ(target.GetIndex(), 300);
}

TEST(FeatureObjects, StatusWriteHoldsItsAreaInsideTheObject) {
    // True when the area's address falls within the object's own bytes, that is, when the area is
    // a member rather than held elsewhere.
    const auto inside = [](const auto& object) {
        const auto* begin = reinterpret_cast<const std::uint8_t*>(&object);
        const auto* area = reinterpret_cast<const std::uint8_t*>(&object.GetArea());
        return area >= begin && area < begin + sizeof(object);
    };
    TlvStatusWriteObject status(2);
    status.GetArea().commWatchdogTime.value = 900;
    EXPECT_TRUE(inside(status));
    // The contrast case: this class's area lies outside the object.
    EXPECT_FALSE(inside(TlvIPSecurity(2)));

    // A copy must also hold its area inside itself and carry the watchdog value across.
    TlvStatusWriteObject copy(status);
    EXPECT_TRUE(inside(copy));
    EXPECT_EQ(copy.GetArea().commWatchdogTime.value, 900);
    TlvStatusWriteObject assigned(9);
    assigned = status;
    EXPECT_EQ(assigned.GetArea().commWatchdogTime.value, 900);
    // Assignment also carries the owner, so 9 becomes 2.
    EXPECT_EQ(assigned.GetId(), 2);
}

TEST(TlvClockObject, SetDateClampsAndKeepsTheTime) {
    TlvClockObject clock(1);
    // A new clock's text starts at a fixed default date and time.
    EXPECT_EQ(clock.GetArea().dateTime.value, "2003-01-01 08:00:00.00");
    clock.SetTime(13, 45, 30, 12);
    // Each invalid date part is replaced, as the expected text shows: year 1900 becomes 1901,
    // month 13 becomes 01 and day 0 becomes 01. The time set just before is kept.
    clock.SetDate(1900, 13, 0);
    EXPECT_EQ(clock.GetArea().dateTime.value, "1901-01-01 13:45:30.12");

    // 2024 is a leap year, so 29 February is kept. GetDate and GetTime read back every part
    // unchanged.
    clock.SetDate(2024, 2, 29);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, hs = 0;
    clock.GetDate(&y, &mo, &d);
    clock.GetTime(&h, &mi, &s, &hs);
    EXPECT_EQ((std::array{y, mo, d, h, mi, s, hs}), (std::array{2024, 2, 29, 13, 45, 30, 12}));
}

TEST(TlvClockObject, SetDateKeepsTheTextWellFormedForEveryYear) {
    struct Case {
        int year;
        const char* text;
    };
    // Years of five or more digits, and both int extremes, fall back to 1901, so the year keeps
    // four digits. 9999 is the largest year kept as given.
    const Case cases[] = {
        {9999, "9999-06-15 13:45:30.12"},
        {10000, "1901-06-15 13:45:30.12"},
        {123456, "1901-06-15 13:45:30.12"},
        {2147483647, "1901-06-15 13:45:30.12"},
        {-2147483647 - 1, "1901-06-15 13:45:30.12"},
        {1901, "1901-06-15 13:45:30.12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        TlvClockObject clock(1);
        clock.SetTime(13, 45, 30, 12);
        clock.SetDate(c.year, 6, 15);
        EXPECT_EQ(clock.GetArea().dateTime.value, c.text);
        clock.SetDate(c.year, 6, 15);  // setting again changes nothing
        EXPECT_EQ(clock.GetArea().dateTime.value, c.text);
    }
}

TEST(TlvClockObject, SetTimeClampsAndKeepsTheDate) {
    TlvClockObject clock(1);
    clock.SetDate(2019, 7, 4);
    // Each part at its first invalid value (24, 60, 60, 100) becomes 00, and the date set before
    // is kept.
    clock.SetTime(24, 60, 60, 100);
    EXPECT_EQ(clock.GetArea().dateTime.value, "2019-07-04 00:00:00.00");
    // Only the invalid -1 hour becomes 00; the valid 59 and 99 are kept.
    clock.SetTime(-1, 59, 0, 99);
    EXPECT_EQ(clock.GetArea().dateTime.value, "2019-07-04 00:59:00.99");
}

TEST(TlvClockObject, ShortTextReadsAsZerosPastItsEnd) {
    TlvClockObject clock(1);
    // Puts a text shorter than the full form directly into the area.
    clock.GetArea().dateTime.value = "2020";
    int y = -1, mo = -1, d = -1, h = -1;
    clock.GetDate(&y, &mo, &d);
    // Null pointers are accepted for the time parts a caller does not need.
    clock.GetTime(&h, nullptr, nullptr, nullptr);
    // Parts past the end of the text read as 0.
    EXPECT_EQ((std::array{y, mo, d, h}), (std::array{2020, 0, 0, 0}));
    clock.SetTime(1, 2, 3, 4);
    // SetTime on the short text writes the time after the four-character year, separated by a
    // blank, without filling in a month or day.
    EXPECT_EQ(clock.GetArea().dateTime.value, "2020 01:02:03.04");
}
