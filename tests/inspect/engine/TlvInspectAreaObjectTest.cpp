/*
 * Checks the inspect area objects. An index outside its allowed range is held as 0, both on the
 * object and on each area it carries. Assignment and copy construction put values into the
 * target's own area objects and never share the source's areas. Each owned area is destroyed
 * exactly once, even when the object is deleted through a TlvSelkinObject pointer.
 */
#include "inspect/engine/TlvInspectAreaObject.h"

#include <gtest/gtest.h>

namespace {

TEST(TlvInspectAreaObject, IndexOutsideItsRangeStandsForZero) {
    struct Case {
        int index;
        int count;
        int expected;
    };
    // Event messages take indexes 0 to 127. Both -1 and 128 fall back to 0, while 127 is kept. The
    // count column is unused here and stays 0.
    for (const Case c : {Case{-1, 0, 0}, Case{128, 0, 0}, Case{127, 0, 127}, Case{0, 0, 0}}) {
        TlvInspectEventMessage message(7, c.index);
        EXPECT_EQ(c.expected, message.GetIndex()) << c.index;
        EXPECT_EQ(c.expected, message.Area().GetIndex()) << c.index;
        // The id is kept whatever happens to the index, and a new message starts with a changed
        // value of 0.
        EXPECT_EQ(7, message.GetId());
        EXPECT_EQ(0, message.GetChanged());
    }
    // These two objects take indexes 0 to 15, so 16 and -3 become 0 while 15 is kept.
    for (const Case c : {Case{16, 0, 0}, Case{15, 0, 15}, Case{-3, 0, 0}}) {
        EXPECT_EQ(c.expected, TlvInspectHighDensityDigital(1, c.index).Area().GetIndex()) << c.index;
        EXPECT_EQ(c.expected, TlvInspectSerialModule(1, c.index).Area().GetIndex()) << c.index;
    }
    // A PID loop's index must lie below its count. Index 3 of 3 and -1 of 3 become 0, and 2 of 3
    // is kept. Index 0 of 0 also gives 0, and the count itself is stored unchanged.
    for (const Case c : {Case{3, 3, 0}, Case{2, 3, 2}, Case{-1, 3, 0}, Case{0, 0, 0}}) {
        TlvInspectPIDLoop loop(2, c.index, c.count);
        EXPECT_EQ(c.expected, loop.GetIndex()) << c.index << " of " << c.count;
        EXPECT_EQ(c.count, loop.GetCount());
        // Both areas of the loop carry the same corrected index as the loop.
        EXPECT_EQ(c.expected, loop.Area<0>().GetIndex());
        EXPECT_EQ(c.expected, loop.Area<1>().GetIndex());
    }
}

TEST(TlvInspectAreaObject, AssignmentCopiesValuesIntoItsOwnAreas) {
    TlvInspectPIDLoop kept(3, 1, 4);
    TlvInspectPIDLoop edited(9, 2, 8);
    edited.SetChanged(1);
    edited.Area<1>().gain.value = 2.5f;
    edited.Area<1>().gain.valid = true;
    // These addresses are taken before the assignment to prove that the target keeps its own area
    // objects afterwards.
    const auto* keptStatus = &kept.Area<0>();
    const auto* keptConfig = &kept.Area<1>();

    // Changed flag, id, index and count all come from the source, and so do the area values.
    kept = edited;
    EXPECT_EQ(1, kept.GetChanged());
    EXPECT_EQ(9, kept.GetId());
    EXPECT_EQ(2, kept.GetIndex());
    EXPECT_EQ(8, kept.GetCount());
    EXPECT_EQ(keptStatus, &kept.Area<0>());
    EXPECT_EQ(keptConfig, &kept.Area<1>());
    EXPECT_FLOAT_EQ(2.5f, kept.Area<1>().gain.value);
    // The values were copied into separate area objects rather than sharing the source's.
    EXPECT_NE(&edited.Area<1>(), &kept.Area<1>());

    // Assigning an object to itself changes nothing.
    auto& self = kept;
    // A self-assignment must leave the values it copied earlier in place.
    kept = self;
    EXPECT_EQ(9, kept.GetId());
    EXPECT_FLOAT_EQ(2.5f, kept.Area<1>().gain.value);

    // Copy construction also gives the new object area objects of its own that hold the copied
    // values.
    const TlvInspectPIDLoop copy(kept);
    EXPECT_NE(&copy.Area<1>(), &kept.Area<1>());
    EXPECT_FLOAT_EQ(2.5f, copy.Area<1>().gain.value);
    EXPECT_EQ(2, copy.GetIndex());
}

// An area that counts its instances, to see each one deleted exactly once.
struct CountedArea {
    // Static counters are shared by every instance and every test, so each test that uses them
    // resets them first.
    static inline int alive = 0;
    static inline int destroyed = 0;
    CountedArea() { ++alive; }
    explicit CountedArea(int index) : index(index) { ++alive; }
    CountedArea(int index, int) : index(index) { ++alive; }
    ~CountedArea() {
        --alive;
        ++destroyed;
    }
    // Copies only the value and leaves the index and the counters alone, so an assignment shows up
    // as neither a construction nor a destruction.
    CountedArea& operator=(const CountedArea& other) {
        value = other.value;
        return *this;
    }
    int index = 0;
    int value = 0;
};

TEST(TlvInspectAreaObject, EachOwnedAreaIsDeletedOnce) {
    // Resetting the counters keeps earlier tests from affecting the counts checked below.
    CountedArea::alive = CountedArea::destroyed = 0;
    {
        // Each object owns two counted areas, so the two objects bring four areas to life.
        TlvInspectAreaObject<InspectIndex::Counted, 0, CountedArea, CountedArea> a(1, 0, 2);
        TlvInspectAreaObject<InspectIndex::Counted, 0, CountedArea, CountedArea> b(2, 1, 2);
        EXPECT_EQ(4, CountedArea::alive);
        // The assignment copies into the existing areas. Alive stays 4 and destroyed stays 0, so
        // no area was replaced.
        a = b;
        EXPECT_EQ(4, CountedArea::alive);
        EXPECT_EQ(0, CountedArea::destroyed);
    }
    EXPECT_EQ(0, CountedArea::alive);
    // Leaving the scope destroys all four areas exactly once.
    EXPECT_EQ(4, CountedArea::destroyed);
    {
        // This object carries a single area and has no index rule.
        auto heap = std::make_unique<TlvInspectAreaObject<InspectIndex::None, 0, CountedArea>>(5);
        // Deleting the object through the base pointer must still destroy its area, which brings
        // the total destroyed to 5.
        std::unique_ptr<TlvSelkinObject> asBase = std::move(heap);
        EXPECT_EQ(1, CountedArea::alive);
    }
    EXPECT_EQ(0, CountedArea::alive);
    EXPECT_EQ(5, CountedArea::destroyed);
}

}  // namespace
