/*
 * Tests building an I/O unit in the model from a configuration image read off a simulated device.
 * ReadUnitImage reads the unit's type, watchdog, mixed and temperature settings and the image
 * entries into a UnitImage, returning 0 on success or a failure code. CreateUnitFromImage has the
 * editor make the unit and its objects, then turns each image record into a point and reports
 * counts, skipped records and warnings. The editor is a fake that records its presets and can
 * cancel. The storage keeps every unit made during a test.
 */
#include "tools/engine/UnitFromImage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memmap/client/TlvDeviceConnection.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitEditing.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvModelMasks.h"
#include "platform/UiHooks.h"
#include "sim/DeviceSimulator.h"
#include "support/ShippedDefinitions.h"
#include "tools/ConfigurationImageSupport.h"

namespace {

using imagetest::Join;
using imagetest::kArea;
using imagetest::Record;
using FakeEditor = imagetest::FakeUnitEditor;

class UnitFromImage : public ::testing::Test {
public:
    // The storage is attached to the context and its item lists are created before anything reads
    // Data(). Setting context.dialogs makes the fake the editor that CreateUnitFromImage uses.
    void SetUp() override {
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        connection = TlvEthernetConnection("Unit 7", 1000, "127.0.0.1", device.TcpPort());
        store.Attach(context);
        store.GetIoUnitData().CreateItemLists();
        context.dialogs = &editor;
        device.SetQuadlet(0xF0300020, 0x4E);  // a mixed modular unit
        // The first test reads this value back as watchdogSeconds 2.5.
        device.SetQuadlet(0xF0300054, 2500);
        device.SetQuadlet(0xF030004C, 1);
    }

    void StoreImage(const std::vector<ImageTextEntry>& entries) { imagetest::StoreImage(device, entries); }

    // Clones every digital point and then every analog point, across all units in the storage.
    std::vector<std::unique_ptr<TlvIoPoint>> Points() {
        std::vector<std::unique_ptr<TlvIoPoint>> out;
        for (const TlvTypeMask& list : {TlvModelMasks::kDigitalPoints, TlvModelMasks::kAnalogPoints}) {
            std::unique_ptr<TlvSelkinItem> item;
            for (Data().GetFirstItem(item, list, false); item; Data().GetNextItem(item, list, false))
                out.push_back(CIoUnitData::As<TlvIoPoint>(item->CloneItem()));
        }
        return out;
    }
    CIoUnitData& Data() { return store.GetIoUnitData(); }
    int UnitCount() {
        int count = 0;
        Data().GetItemCount(count, TlvModelMasks::kIoUnits, false);
        return count;
    }

    devsim::DeviceSimulator device;
    TlvEthernetConnection connection;
    platform::SilentUiHooks ui;
    DeviceAccessSettings access;
    TlvModelContext context;
    CVNXStorage store{testsupport::ShippedDefinitions(), ui};
    // Built from store and context, so it is declared after them.
    FakeEditor editor{store, context};
};

TEST_F(UnitFromImage, DeviceHalfReadsTypeSettingsAndImage) {
    StoreImage({{0xF0350000, {1, 2, 3}}});
    UnitImage image;
    ASSERT_EQ(ReadUnitImage(access, ui, &connection, image), 0);
    EXPECT_EQ(image.typeBit, 0x80000000u);
    EXPECT_TRUE(image.watchdog);
    EXPECT_FLOAT_EQ(image.watchdogSeconds, 2.5f);
    EXPECT_TRUE(image.mixed);
    EXPECT_TRUE(image.fahrenheit);
    ASSERT_EQ(image.entries.size(), 1u);
    EXPECT_EQ(image.entries[0].data, (std::vector<std::uint8_t>{1, 2, 3}));

    // The expected codes: 5 for an unsupported type, 3 for no image, 2 for an image too long or an
    // unreadable watchdog, and 1 (below) for a device that cannot be reached.
    struct Case {
        const char* name;
        std::function<void(devsim::DeviceSimulator&)> arrange;
        int result;
    } cases[] = {
        {"unsupported type", [](devsim::DeviceSimulator& d) { d.SetQuadlet(0xF0300020, 0x99); }, 5},
        {"no image", [](devsim::DeviceSimulator& d) { d.SetQuadlet(kArea, 0xFFFFFFFF); }, 3},
        {"an image too long", [](devsim::DeviceSimulator& d) { d.SetQuadlet(kArea, 0x0FFFFFFF); }, 2},
        {"watchdog unreadable",
         [](devsim::DeviceSimulator& d) { d.SetReadRcode(0xF0300054, 0xF0300057, devsim::kRcodeUndefinedError); }, 2},
    };
    for (const Case& c : cases) {  // the last one leaves the unit unreadable
        // Each case first restores the type and the image, so only its own arrangement differs.
        device.SetQuadlet(0xF0300020, 0x4E);
        StoreImage({{0xF0350000, {1, 2, 3}}});
        c.arrange(device);
        UnitImage failed;
        EXPECT_EQ(ReadUnitImage(access, ui, &connection, failed), c.result) << c.name;
    }
    // Nothing listens on port 1 of loopback, so the read fails with 1.
    TlvEthernetConnection nowhere("Gone", 200, "127.0.0.1", 1);
    EXPECT_EQ(ReadUnitImage(access, ui, &nowhere, image), 1);
}

TEST_F(UnitFromImage, TheEditorMakesTheUnitThenTheImageItsPoints) {
    // Module 0: a named input, a generated name, an empty channel and a record with nothing to
    // keep; module 1 an analog module without a point, module 2 an analog point, module 3 an
    // input and an output; a 64-point entry whose record meets a taken position.
    StoreImage({{0xF0100000, Join({Record(192, 0, 0x100, "Door", 2), Record(192, 0, 0x100, "", 0, 0, 0, 1),
                                   Record(192, 0, 0, "Never"), Record(192, 0, 0x100)})},
                {0xF0C00000, Record(64, 0, 0x100, "Dup")},
                {0xF0103000, Join({Record(192, 4, 4, "", 0, 0, 0, 0)})},
                {0xF0106000, Join({Record(192, 4, 4, "Temp", 0, 100, -273)})},
                {0xF0109000, Join({Record(192, 0, 0x100, "In3"), Record(192, 0, 0x180, "Out3", 0, 0, 0, 1)})},
                {0xF0350000, {9, 9}}});
    UnitImage image;
    ASSERT_EQ(ReadUnitImage(access, ui, &connection, image), 0);
    UnitFromImageReport report;
    ASSERT_EQ(CreateUnitFromImage(context, store, connection, image, &report), 0);

    ASSERT_EQ(editor.presets.size(), 1u);
    EXPECT_EQ(editor.presets[0].kind, IoUnitConnectionValues::Kind::Network);
    EXPECT_EQ(editor.presets[0].host, "127.0.0.1");  // the host, not the connection's name
    EXPECT_EQ(editor.startType, 0x80000000u);
    EXPECT_EQ(UnitCount(), 1);
    EXPECT_EQ(store.Objects<TlvEmailObject>().OfUnit(report.unitId).size(), 1u);
    EXPECT_EQ(store.Objects<TlvPPPObject>().OfUnit(report.unitId).size(), 1u);
    EXPECT_EQ(store.Objects<TlvSNMPAgent>().OfUnit(report.unitId).size(), 1u);
    EXPECT_EQ(store.Objects<TlvStreamObject>().OfUnit(report.unitId).size(), 1u);
    EXPECT_EQ(store.Objects<TlvIPAddress>().OfUnit(report.unitId).size(), 1u);

    // An output beside an input on module 3 is a point the tag database would not read back.
    EXPECT_EQ(report.points, 4);
    // The slot counted is module 1's analog module with no point; its mask is checked at the end.
    EXPECT_EQ(report.moduleSlots, 1);
    // Eight records give four points, one module slot, two skipped records and one warning.
    EXPECT_EQ(report.skipped, 2);
    EXPECT_EQ(report.warnings, (std::vector<std::string>{"The point record 1 of module 3 was not created: Points of "
                                                         "different types cannot be configured on the same module."}));
    std::map<std::string, int> positions;
    for (const auto& point : Points()) {
        positions[point->GetName().str()] = point->GetPointIndex();
        EXPECT_EQ(point->GetIoUnitId(), report.unitId);
        EXPECT_EQ(point->GetDescription().str(), " ");
    }
    // The expected positions follow the unit type's points per module: a record's position is its
    // module times perModule plus its place in the module, so Temp lands at 2 * perModule.
    const int perModule = [&] {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, report.unitId, TlvModelMasks::kIoUnits);
        return CIoUnitData::As<TlvIoUnit>(std::move(item))->GetPointsPerModule();
    }();
    EXPECT_EQ(positions, (std::map<std::string, int>{
                             {"Door", 0}, {"Point0_1_Copy", 1}, {"Temp", 2 * perModule}, {"In3", 3 * perModule}}));
    std::unique_ptr<TlvSelkinItem> item;
    Data().GetItemById(item, report.unitId, TlvModelMasks::kIoUnits);
    const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    EXPECT_EQ(unit->CountConfiguredPoints(), 4);
    EXPECT_EQ(unit->GetModuleSlot(1).mask, TlvTypeMask(0, 1, 0, 0, 0));
}

TEST_F(UnitFromImage, SerialAndPassThroughConnectionsPresetTheEditorWithTheirSettings) {
    StoreImage({{0xF0350000, {1}}});
    UnitImage image;
    ASSERT_EQ(ReadUnitImage(access, ui, &connection, image), 0);
    // The assertions below map these numbers: 7 is the serial address, 3 the COM port and 19200
    // the baud rate.
    const TlvSerialConnection serial("Bench", 500, 7, 3, 19200);
    const TlvPassThroughConnection drop("Drop", 1500, "198.51.100.4", 2002, 12, 1, 9600, false);
    // The editor gives the two units distinct names.
    editor.name = "Over_Serial";
    UnitFromImageReport report;
    ASSERT_EQ(CreateUnitFromImage(context, store, serial, image, &report), 0);
    editor.name = "Over_Drop";
    ASSERT_EQ(CreateUnitFromImage(context, store, drop, image, &report), 0);
    ASSERT_EQ(editor.presets.size(), 2u);
    const IoUnitConnectionValues& direct = editor.presets[0];
    EXPECT_EQ(direct.kind, IoUnitConnectionValues::Kind::SerialDirect);
    EXPECT_EQ(direct.comPort, 3);
    EXPECT_EQ(direct.baud, 19200);
    EXPECT_EQ(direct.serialAddress, 7);
    const IoUnitConnectionValues& pass = editor.presets[1];
    EXPECT_EQ(pass.kind, IoUnitConnectionValues::Kind::PassThrough);
    EXPECT_EQ(pass.host, "198.51.100.4");
    EXPECT_EQ(pass.port, 2002);
    EXPECT_EQ(pass.controllerSerialPort, 1);
    EXPECT_EQ(pass.baud, 9600);
    EXPECT_EQ(pass.serialAddress, 12);
    EXPECT_FALSE(pass.twoWire);
    EXPECT_EQ(UnitCount(), 2);
}

TEST_F(UnitFromImage, CancelChangesNothingAndNamesAreBounded) {
    StoreImage({{0xF0C00000, Join({Record(64, 0, 0x100, "A_name_of_sixteen"), Record(64, 0, 0x100, "Line\nFeed")})}});
    UnitImage image;
    ASSERT_EQ(ReadUnitImage(access, ui, &connection, image), 0);
    editor.ok = false;
    // Cancelling returns 6 and leaves no unit, email object or connection behind.
    EXPECT_EQ(CreateUnitFromImage(context, store, connection, image), 6);
    EXPECT_EQ(UnitCount(), 0);
    EXPECT_TRUE(store.Objects<TlvEmailObject>().Entries().empty());
    EXPECT_TRUE(store.Connections().Entries().empty());

    editor.ok = true;
    ASSERT_EQ(CreateUnitFromImage(context, store, connection, image), 0);
    std::vector<std::string> names;
    for (const auto& point : Points()) names.push_back(point->GetName().str());
    std::sort(names.begin(), names.end());
    // The 17-character name is cut to 15 characters, and the line feed becomes an underscore.
    EXPECT_EQ(names, (std::vector<std::string>{"A_name_of_sixte", "Line_Feed"}));

    UnitImage unknown = image;
    unknown.typeBit = 0x40;  // a bit no unit type definition carries
    // An unknown type bit fails with 5 before the editor is asked.
    EXPECT_EQ(CreateUnitFromImage(context, store, connection, unknown), 5);
}

// Records that the tag database would not keep as they are: a name the file cannot write, or one
// another point holds, takes the generated name, and a module takes its definition from its first point, as reading the
// saved unit gives it, whatever an empty analog record typed it as; a unit type without analog
// modules lets no empty analog record type a module.
TEST_F(UnitFromImage, RecordsAreTakenAsTheTagDatabaseKeepsThem) {
    // Every case expects module 0 to take this digital input definition.
    const TypeMaskWithValue digitalInput{TlvTypeMask(0x40000000, 0, 0, 0, 0), 699};
    struct Case {
        const char* what;
        const char* unitName;
        std::uint32_t unitType;
        std::vector<ImageTextEntry> entries;
        std::vector<std::string> names;  // the unit's points, in position order
        TypeMaskWithValue module0;
        std::vector<std::string> warnings;
    };
    // In the last case, "point0_1_copy" already holds the generated name for record 1 when case is
    // ignored, so record 1 becomes Point0_1_Copy_1. Record 2's own name is then taken, so it falls
    // back to Point0_2_Copy. In the first case a comma becomes a space in "A,B".
    const Case cases[] = {
        {"names the file cannot write", "Names", 0x4E,
         {{0xF0C00000, Join({Record(64, 0, 0x100, ","), Record(64, 0, 0x100, " "), Record(64, 0, 0x100, "A,B")})}},
         {"Point0_0_Names", "Point0_1_Names", "A B"},
         digitalInput,
         {}},
        {"a digital point on a module an empty analog record typed", "Typed", 0x4E,
         {{0xF0C00000, Join({Record(64, 4, 4), Record(64, 0, 0x100, "Door")})}},
         {"Door"},
         digitalInput,
         {}},
        {"an empty analog record on a digital-only unit", "Digital_Only", 0x97,
         {{0xF0C00000, Join({Record(64, 4, 4), Record(64, 0, 0x100, "In")})}},
         {"In"},
         digitalInput,
         {"The point record 0 of module 0 was not created: Wrong analog input point type for this I/O unit."}},
        {"a name another point holds already (point names are unique in a tag database)", "Twice", 0x4E,
         {{0xF0C00000, Join({Record(64, 0, 0x100, "Valve"), Record(64, 0, 0x100, "valve")})}},
         {"Valve", "Point0_1_Twice"},
         digitalInput,
         {}},
        {"a generated name another point holds (numbered as Paste numbers names)", "Copy", 0x4E,
         {{0xF0C00000, Join({Record(64, 0, 0x100, "point0_1_copy"), Record(64, 0, 0x100, ","),
                             Record(64, 0, 0x100, "Point0_1_Copy_1")})}},
         {"point0_1_copy", "Point0_1_Copy_1", "Point0_2_Copy"},
         digitalInput,
         {}},
    };
    // The storage keeps the units of earlier cases, so each case names its own unit and the points
    // are filtered by unit id.
    for (const Case& c : cases) {
        UnitImage image;
        // The image is built directly here, without reading the device.
        image.typeBit = UnitTypeBitOfCode(c.unitType);
        image.mixed = c.unitType == 0x4E;
        image.entries = c.entries;
        editor.name = c.unitName;
        UnitFromImageReport report;
        ASSERT_EQ(CreateUnitFromImage(context, store, connection, image, &report), 0) << c.what;
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, report.unitId, TlvModelMasks::kIoUnits);
        const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
        ASSERT_NE(unit, nullptr) << c.what;
        std::map<int, std::string> byPosition;
        for (const auto& point : Points())
            if (point->GetIoUnitId() == report.unitId) byPosition[point->GetPointIndex()] = point->GetName().str();
        std::vector<std::string> names;
        for (const auto& [position, name] : byPosition) names.push_back(name);
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(unit->GetModuleSlot(0), c.module0) << c.what;
        EXPECT_EQ(report.warnings, c.warnings) << c.what;
    }
}

// The file keeps a watchdog for outputs only: a digital input's record with its watchdog bit
// set makes an input without one, so that the saved unit reads back as it was made.
TEST_F(UnitFromImage, ADigitalInputTakesNoWatchdog) {
    UnitImage image;
    image.typeBit = UnitTypeBitOfCode(0x4E);
    image.mixed = true;
    // The output on the next module: the input's module takes inputs only.
    image.entries = {{0xF0100000, Record(192, 0, 0x100, "In", 0, 0, 0, 1)},
                     {0xF0103000, Record(192, 0, 0x180, "Out", 0, 0, 0, 1)}};
    editor.name = "Watch";
    UnitFromImageReport report;
    ASSERT_EQ(CreateUnitFromImage(context, store, connection, image, &report), 0);
    for (const auto& [name, watchdog] : {std::pair{"In", false}, std::pair{"Out", true}}) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString(name), TlvModelMasks::kDigitalPoints);
        // Any warning is added to the failure message, to show why the point is missing.
        ASSERT_NE(item, nullptr) << name << (report.warnings.empty() ? "" : report.warnings[0]);
        EXPECT_EQ(static_cast<const TlvIoPoint&>(*item).GetWatchdogEnabled(), watchdog) << name;
    }
}

TEST_F(UnitFromImage, WatchdogValuesAreConvertedWithChecks) {
    // A digital point keeps its record's watchdog value as a whole number; a value that is NaN,
    // infinite or beyond the int range leaves the record out with a warning.
    struct Case {
        float value;
        bool made;
        std::int32_t state;
    } cases[] = {
        {1e30f, false, 0},
        {-1e30f, false, 0},
        {std::numeric_limits<float>::quiet_NaN(), false, 0},
        {std::numeric_limits<float>::infinity(), false, 0},
        {2147483648.0f, false, 0},
        {1.0f, true, 1},
        {0.0f, true, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // An output record with its watchdog flag set; bytes 36 to 39 are overwritten below.
        std::vector<std::uint8_t> record = Record(192, 0, 0x180, "W" + std::to_string(n), 0, 0, 0, 1);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &c.value, sizeof bits);
        // Writes the float's bits most significant byte first, so 1.0f (bits 0x3F800000) lands as
        // 3F 80 00 00.
        for (int i = 0; i < 4; ++i) record[36 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
        StoreImage({{0xF0100000, record}});
        UnitImage image;
        ASSERT_EQ(ReadUnitImage(access, ui, &connection, image), 0);
        // A new unit name and point name each round, because the storage keeps the earlier ones.
        editor.name = "Unit" + std::to_string(n);
        UnitFromImageReport report;
        ASSERT_EQ(CreateUnitFromImage(context, store, connection, image, &report), 0) << c.value;
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString("W" + std::to_string(n)), TlvModelMasks::kDigitalPoints);
        const auto point = CIoUnitData::As<TlvDigitalPoint>(std::move(item));
        if (c.made) {
            ASSERT_NE(point, nullptr) << c.value;
            EXPECT_EQ(point->GetWatchdogState(), c.state);
            EXPECT_TRUE(report.warnings.empty());
        } else {
            EXPECT_EQ(point, nullptr) << c.value;
            ASSERT_EQ(report.warnings.size(), 1u) << c.value;
            // 2147483648.0f is 2^31, one past the largest int, so it is rejected along with NaN,
            // the infinities and 1e30; 1.0 and 0.0 are kept as 1 and 0.
            EXPECT_EQ(report.warnings[0],
                      "The point record 0 of module 0 was not created: its watchdog value is not a whole number a point "
                      "can hold.");
            EXPECT_EQ(report.skipped, 1);
        }
        ++n;
    }
}

}  // namespace
