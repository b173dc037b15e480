// A module position reads back as it was saved: on a module of several ranges, the position names
// the range the module was configured with, whatever the range of the point that comes first.

#include <gtest/gtest.h>

#include <string>

#include "storage/StorageTestSupport.h"

namespace {

using storagetest::OpenDatabase;

constexpr std::uint64_t kRack = 0x400000;  // a mixed rack of four positions per module
constexpr int kPlusMinus20mA = 1024;       // three ranges of one analog input module
constexpr int kZeroTo20mA = 1025;
constexpr int kFourTo20mA = 1026;
constexpr int kOtherModule = 1001;  // a module of its own

TEST(ModulePositionTest, AnAnalogModulePositionKeepsItsRangeThroughSaveAndReopen) {
    struct Case {
        int position;   // the module position's definition id
        int first;      // the point on channel 0
        int second;     // the point on channel 1
        int expected;   // the position's id after reopening
    } cases[] = {
        {kPlusMinus20mA, kFourTo20mA, kPlusMinus20mA, kPlusMinus20mA},
        {kPlusMinus20mA, kFourTo20mA, kZeroTo20mA, kPlusMinus20mA},
        {kFourTo20mA, kFourTo20mA, kPlusMinus20mA, kFourTo20mA},
        // A position that names no range of the point's module takes the point's type.
        {kOtherModule, kFourTo20mA, kFourTo20mA, kFourTo20mA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        OpenDatabase db;
        auto unit = db.AddUnit<TlvDigitalAnalogIoUnit>("Rack", kRack, 8, "10.0.0.1");
        ASSERT_EQ(unit->SetModuleSlot(2, {TlvModelMasks::kAnalogInputPoint, c.position}), 1);
        db.data.UpdateItem(unit.get());
        db.AddAnalog(*unit, "First", 8, c.first, false);
        db.AddAnalog(*unit, "Second", 9, c.second, false);
        const std::string saved = db.Saved();

        OpenDatabase again;
        std::string copy = saved, report;
        ReadTagDatabaseText(again.model, copy, &report, nullptr);
        EXPECT_EQ(report, "Tag Database Import Errors\r\n");
        EXPECT_EQ(again.Unit("Rack")->GetModuleSlot(2).value, c.expected);
        if (c.position != kOtherModule) EXPECT_EQ(again.Saved(), saved);
    }
}

}  // namespace
