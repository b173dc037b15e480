/*
 * Tests the model-side helpers behind the IO unit editors: address range expansion, reading a
 * leading number from baud text, the unit code byte chosen from a unit type and its connection,
 * the text cells of a unit row, and removing a unit together with the data that depends on it. The
 * pure functions use plain tests, while the row and removal tests use the dialog fixture to fill
 * the store with typed units, connections and assembly instances first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "framework/util/NetworkUtils.h"

#include "dialogs/DialogTestFixture.h"
#include "model/IoUnitEditing.h"
#include "model/IoUnitRemoval.h"

namespace {

using namespace dialogtest;
using Kind = IoUnitConnectionValues::Kind;

TEST(AddressRange, ExpandsAscendingWithinTheLimit) {
    struct Case {
        const char* from;
        const char* to;
        bool accepted;
        std::vector<std::string> first;  // the first entries (all when short)
        std::size_t count;
    } cases[] = {
        {"10.0.0.250", "10.0.0.253", true, {"10.0.0.250", "10.0.0.251", "10.0.0.252", "10.0.0.253"}, 4},
        {"10.0.0.1", "10.0.0.1", true, {"10.0.0.1"}, 1},
        {"10.0.0.9", "10.0.0.1", false, {}, 0},
        {"255.255.255.254", "255.255.255.255", true, {"255.255.255.254", "255.255.255.255"}, 2},
        {"10.0.0.0", "10.0.3.255", true, {"10.0.0.0"}, 1024},
        {"10.0.0.0", "10.0.4.0", false, {}, 0},
        {"0.0.0.0", "255.255.255.255", false, {}, 0},
    };
    for (const Case& c : cases) {
        // The "kept" entry shows that results are appended after what out already holds, not
        // written over it.
        std::vector<std::string> out{"kept"};
        EXPECT_EQ(ExpandAddressRange(ResolveHost(c.from), ResolveHost(c.to), out), c.accepted) << c.from;
        ASSERT_EQ(out.size(), c.count + 1) << c.from;
        EXPECT_EQ(out.front(), "kept");
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(out[i + 1], c.first[i]) << c.from;
    }
}

TEST(UnitEditorValues, BaudTextsAndUnitCodeBytes) {
    // Only digits at the start count: "9600x" gives 9600, "x9600" and "" give 0, and a number too
    // big for an int stops at INT_MAX.
    const std::pair<const char*, int> bauds[] = {{"9600x", 9600}, {"14400", 14400}, {"x9600", 0}, {"", 0},
                                                 {"99999999999", INT_MAX}};
    for (const auto& [text, number] : bauds) EXPECT_EQ(LeadingNumber(text), number) << text;

    // Per the table: a direct serial link gives COM port minus one for COM1 to COM4 and 0 for COM5
    // and COM12. A pass-through link gives the controller serial port (3 gives 3, 0 gives 0). The
    // Ethernet digital type on a network link gives 8.
    struct Case {
        std::uint64_t type;
        Kind kind;
        int comPort;
        int controllerPort;
        int code;
    } cases[] = {
        {kSerialMixed, Kind::SerialDirect, 1, 2, 0},  {kSerialMixed, Kind::SerialDirect, 2, 2, 1},
        {kSerialMixed, Kind::SerialDirect, 4, 2, 3},  {kSerialMixed, Kind::SerialDirect, 5, 2, 0},
        {kSerialMixed, Kind::SerialDirect, 12, 2, 0}, {kSerialMixed, Kind::PassThrough, 1, 3, 3},
        {kSerialMixed, Kind::PassThrough, 1, 0, 0},   {kSerialDigital, Kind::SerialDirect, 3, 2, 2},
        {kEthernetDigital, Kind::Network, 3, 2, 8},   {kController, Kind::SerialDirect, 2, 2, 1},
    };
    for (const Case& c : cases) {
        IoUnitConnectionValues values;
        values.kind = c.kind;
        values.comPort = c.comPort;
        values.controllerSerialPort = c.controllerPort;
        // The type is printed in hex in any failure message so it reads as its bit mask.
        EXPECT_EQ(UnitCodeByte(c.type, values), c.code) << std::hex << c.type << " COM" << c.comPort;
    }
}

class UnitRowTexts : public DialogFixture {};

// The six cells are name, type name, connection, address or port, watchdog and description; an
// empty description shows as a single space. Eth has no address and shows 0.0.0.0. Units without a
// usable serial connection, Lost and the controller Board, show "Invalid port".
TEST_F(UnitRowTexts, ShowPortAddressWatchdogAndDescription) {
    auto ethernet = AddTypedUnit("Eth", kEthernetDigital, "");
    ethernet->SetWatchdogEnabled(true);
    ethernet->SetDescription(TlvTalvaneString("Line 1"));
    // The watchdog and description are set on the unit object, then UpdateItem is called before
    // any rows are read.
    Data().UpdateItem(ethernet.get());
    AddTypedUnit("Named", kEthernetDigital, "plc-7");
    AddTypedUnit("Lost", kSerialMixed, "", 17);
    AddTypedUnit("Direct", kSerialMixed, "", 3);
    AddConnection(std::make_unique<TlvSerialConnection>("Direct", 1000, 3, 3, 9600));
    AddTypedUnit("Relay", kSerialMixed, "", 4);
    AddConnection(std::make_unique<TlvPassThroughConnection>("Relay", 1000, "10.0.0.2", 2001, 4, 2, 9600, true));
    AddTypedUnit("Old", kSerialDigital, "", 9);
    AddConnection(std::make_unique<TlvSerialConnection>("Old", 1000, 9, 1, 9600));
    AddTypedUnit("NewStyle", 0x4000000, "203.0.113.30");  // kept by address, outside the Ethernet bits
    AddTypedUnit("Board", kController, "", 5);
    AddConnection(std::make_unique<TlvEthernetConnection>("Board", 1000, "10.0.0.3", 2001));

    const std::map<std::string, std::array<std::string, 6>> expected{
        {"Eth", {"Eth", "", "Ethernet", "0.0.0.0", "Enabled", "Line 1"}},
        {"Named", {"Named", "", "Ethernet", "plc-7", "Disabled", " "}},
        {"Lost", {"Lost", "", "Invalid port", "17", "Disabled", " "}},
        {"Direct", {"Direct", "", "COM3", "3", "Disabled", " "}},
        {"Relay", {"Relay", "", "Serial 2", "4", "Disabled", " "}},
        {"Old", {"Old", "", "COM1", "9", "Disabled", " "}},
        {"NewStyle", {"NewStyle", "", "Ethernet", "203.0.113.30", "Disabled", " "}},
        {"Board", {"Board", "", "Invalid port", "5", "Disabled", " "}},
    };
    for (const auto& [name, cells] : expected) {
        const auto unit = UnitNamed(name);
        ASSERT_TRUE(unit) << name;
        auto texts = IoUnitRowTexts(*unit, App().Store());
        // Type names are only checked to be present, then cleared, so the whole row can be
        // compared without fixing each type's text.
        EXPECT_FALSE(texts[1].empty()) << name;  // the type's name
        texts[1].clear();
        EXPECT_EQ(texts, cells) << name;
    }
}

// Removing Gone must take away its own connection and both of its assembly instances, while the
// "Other" connection and Kept's instance stay.
TEST_F(UnitRowTexts, RemovingAUnitTakesItsConnectionAndAssembliesOnly) {
    const auto gone = AddTypedUnit("Gone", kSerialMixed, "", 1);
    const auto kept = AddTypedUnit("Kept", kSerialMixed, "", 2);
    AddConnection(std::make_unique<TlvSerialConnection>("Gone", 1000, 1, 2, 9600));
    AddConnection(std::make_unique<TlvSerialConnection>("Other", 1000, 2, 2, 9600));
    auto& instances = App().Store().AssemblyInstances();
    instances.Add(std::make_unique<CAssemblyInstance>(100, gone->GetId(), "Gone_In"));
    instances.Add(std::make_unique<CAssemblyInstance>(101, gone->GetId(), "Gone_Out"));
    instances.Add(std::make_unique<CAssemblyInstance>(100, kept->GetId(), "Kept_In"));
    ASSERT_EQ(RemoveIoUnitWithDependents(App().Store(), gone->GetId()), 1);
    ASSERT_EQ(Connections().size(), 1u);
    EXPECT_EQ(Connections()[0]->GetName(), "Other");
    EXPECT_FALSE(App().Store().HasAssemblyInstances(gone->GetId()));
    EXPECT_EQ(instances.GetSize(), 1);  // no empty entries left to count as instances
    ASSERT_EQ(instances.OfUnit(kept->GetId()).size(), 1u);
    EXPECT_EQ(instances.OfUnit(kept->GetId())[0]->GetName(), "Kept_In");
}

}  // namespace
