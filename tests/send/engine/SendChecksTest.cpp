// What a send checks and copies on the GUI thread before its job starts: duplicate addresses,
// the time-out text and the snapshot the worker reads.

#include <gtest/gtest.h>

#include "send/SendTestSupport.h"
#include "send/engine/DuplicateAddressCheck.h"
#include "send/engine/SendTimeoutText.h"
#include "send/engine/TlvSendSnapshot.h"
#include "support/RecordingUiHooks.h"

namespace {

using namespace sendtest;
using platform::Answer;

// Units and connections go into an open database; the recording UI hooks collect each question
// asked and hand back the scripted answers.
class SendChecksTest : public ::testing::Test {
protected:
    // Returns the new unit's id; serial units are added with 1 where other kinds get 8.
    int Unit(const char* name, std::uint64_t type, const char* address) {
        const bool serial = type == kSerialType;
        return db.AddUnit<TlvDigitalIoUnit>(name, type, serial ? 1 : 8, address)->GetId();
    }
    void Connection(std::unique_ptr<TlvDeviceConnection> connection) { db.storage.Connections().Add(std::move(connection)); }
    // The texts of every message shown, in the order shown.
    std::vector<std::string> Asked() const {
        std::vector<std::string> out;
        for (const auto& m : ui.shown) out.push_back(m.text);
        return out;
    }

    storagetest::OpenDatabase db;
    testsupport::RecordingUiHooks ui;
};

// A, C and D carry one address in different letter case; B's differs.
TEST_F(SendChecksTest, DuplicateIpAddressesAreAskedOncePerUnitIgnoringCaseAndNoDeclines) {
    const int a = Unit("A", kDigitalType, "plc.Example");
    const int b = Unit("B", kDigitalType, "10.0.0.9");
    const int c = Unit("C", kDigitalType, "PLC.example");
    const int d = Unit("D", kDigitalType, "plc.example");
    // With no answer scripted both questions are asked and the check returns false, letting the
    // operation go on.
    EXPECT_FALSE(CheckDuplicateAddresses(db.storage, std::vector<int>{a, b, c, d}, ui));
    // Each unit is paired only with the next later unit of its address, so A meets C and C meets
    // D, but A and D are never asked about.
    EXPECT_EQ(Asked(), (std::vector<std::string>{
                           "Duplicate IP Addresses exist in A and C. Do you want to continue the operation?",
                           "Duplicate IP Addresses exist in C and D. Do you want to continue the operation?"}));
    EXPECT_EQ(ui.shown.front().buttons, platform::Buttons::YesNo);

    ui.shown.clear();
    // One No makes the check return true after the first question; the rest are not asked.
    ui.answers = {Answer::No};
    EXPECT_TRUE(CheckDuplicateAddresses(db.storage, std::vector<int>{a, b, c, d}, ui));
    EXPECT_EQ(ui.shown.size(), 1u);

    ui.shown.clear();
    // A single unit, or units with distinct addresses, ask nothing.
    EXPECT_FALSE(CheckDuplicateAddresses(db.storage, std::vector<int>{a}, ui));
    EXPECT_FALSE(CheckDuplicateAddresses(db.storage, std::vector<int>{a, b}, ui));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(SendChecksTest, SerialUnitsAreComparedWithEveryStoredConnectionOfTheirKind) {
    const int s = Unit("S", kSerialType, "5");
    const int a = Unit("A", kDigitalType, "10.0.0.1");
    // S's own connection, found by the unit's name, is not reported against S.
    Connection(std::make_unique<TlvSerialConnection>("S", 1000, 5, 2, 115200));
    // An Ethernet connection with A's address is not compared, being of another kind.
    Connection(std::make_unique<TlvEthernetConnection>("E", 1000, "10.0.0.1", 2001));
    // Differs from S's connection in its fourth argument and is not a duplicate.
    Connection(std::make_unique<TlvSerialConnection>("Other port", 1000, 5, 3, 115200));
    // Differs from S's connection only in its last argument and still counts as a duplicate; its
    // name need not belong to any unit.
    Connection(std::make_unique<TlvSerialConnection>("Nobody's", 1000, 5, 2, 9600));  // no unit of that name
    EXPECT_FALSE(CheckDuplicateAddresses(db.storage, std::vector<int>{s, a}, ui));
    EXPECT_EQ(Asked(), std::vector<std::string>{
                           "Duplicate Serial Addresses exist in S and Nobody's. Do you want to continue the operation?"});

    // Pass-through: the controller host text, its serial port and the address.
    const int p = Unit("P", kSerialType, "7");
    // P and Q differ only in the letter case of the host text, and Q is not reported, so that text
    // is compared exactly.
    Connection(std::make_unique<TlvPassThroughConnection>("P", 1000, "ctl", 2001, 7, 1, 115200, true));
    Connection(std::make_unique<TlvPassThroughConnection>("Q", 1000, "CTL", 2001, 7, 1, 115200, true));
    // R shares P's host text and the 7 and 1 while differing in its other arguments, and is
    // reported.
    Connection(std::make_unique<TlvPassThroughConnection>("R", 1000, "ctl", 2002, 7, 1, 9600, false));
    ui.shown.clear();
    ui.answers = {Answer::No};
    // Unit A is Ethernet and gets no question here; the single No ends the check with true.
    EXPECT_TRUE(CheckDuplicateAddresses(db.storage, std::vector<int>{a, p}, ui));
    EXPECT_EQ(Asked(), std::vector<std::string>{
                           "Duplicate Serial Addresses exist in P and R. Do you want to continue the operation?"});
}

TEST(SendTimeoutTextTest, TheIntegerRuleWithoutALabel) {
    const std::string notNumber = "Please enter a valid integer value.";
    const std::string outOfRange = "Please enter a valid integer value in the range of 0 to 10000000.";
    // Outside spaces are trimmed, yet a leading zero as in "007" is refused with the range
    // message, and an overflowing 99999999999 also gets the range message rather than the
    // not-a-number one.
    const std::vector<std::tuple<const char*, bool, std::int32_t, std::string>> cases{
        {"  2500 ", true, 2500, ""},       {"0", true, 0, ""},
        {"10000000", true, 10000000, ""},  {"", false, 7, notNumber},
        {"   ", false, 7, notNumber},      {"12ab", false, 7, notNumber},
        {"1.5", false, 7, notNumber},      {"-1", false, 7, outOfRange},
        {"10000001", false, 7, outOfRange}, {"007", false, 7, outOfRange},
        {"99999999999", false, 7, outOfRange},
    };
    for (const auto& [text, ok, value, message] : cases) {
        // 7 stays in place for every refused text, showing a failed parse leaves the output
        // untouched.
        std::int32_t parsed = 7;
        std::string shown;
        EXPECT_EQ(ParseSendTimeout(text, &parsed, &shown), ok) << text;
        EXPECT_EQ(parsed, value) << text;
        EXPECT_EQ(shown, message) << text;
    }
}

TEST_F(SendChecksTest, SnapshotHoldsDetachedCopiesOfThePlannedUnitsOnly) {
    const int a = Unit("A", kDigitalType, "10.0.0.1");
    const int b = Unit("B", kDigitalType, "10.0.0.2");
    const int s = Unit("S", kSerialType, "5");
    Connection(std::make_unique<TlvSerialConnection>("S", 1500, 5, 2, 115200));
    std::unique_ptr<TlvSelkinItem> item;
    // The unit is read back from the store as a TlvIoUnit so a digital point can be added to it.
    db.data.GetItemById(item, a, TlvModelMasks::kIoUnits);
    auto unitA = CIoUnitData::As<TlvIoUnit>(std::move(item));
    db.AddDigital(*unitA, "In0", 0, 600, false);
    // Events of B, a null entry and one event of A: the copy must keep A's alone and pass over the
    // null.
    db.storage.Objects<TlvAlarmEvent>().Add(std::make_unique<TlvAlarmEvent>(b, 3));
    db.storage.Objects<TlvAlarmEvent>().Add(nullptr);
    db.storage.Objects<TlvAlarmEvent>().Add(std::make_unique<TlvAlarmEvent>(a, 1));

    // A appears twice and B not at all; the snapshot holds one copy per planned unit.
    const std::vector<SendPlanEntry> plan{{a, "10.0.0.1", 2001, true}, {s, "", 0, true}, {a, "10.0.0.1", 2001, true}};
    const TlvSendSnapshot snapshot = TakeSendSnapshot(db.storage, DeviceAccessSettings{}, plan);
    db.storage.CloseDatabase();  // the worker reads nothing of the store

    ASSERT_NE(snapshot.Unit(a), nullptr);
    // B has events in the store but is not in the plan, so it has no copy.
    EXPECT_EQ(snapshot.Unit(b), nullptr);
    const TlvSendUnitSnapshot& ua = *snapshot.Unit(a);
    EXPECT_EQ(ua.unit->GetName().view(), "A");
    // The copy has no context, so it is detached from the store that made it.
    EXPECT_EQ(ua.unit->GetContext(), nullptr);
    ASSERT_EQ(ua.Objects<TlvAlarmEvent>().size(), 1u);
    EXPECT_EQ(ua.Objects<TlvAlarmEvent>().front()->GetIndex(), 1);
    ASSERT_FALSE(ua.slotPoints.empty());
    ASSERT_NE(ua.slotPoints[0], nullptr);
    EXPECT_EQ(ua.slotPoints[0]->GetName().view(), "In0");
    // These report the store as a whole, not the unit: alarm events exist, Modbus objects and
    // memory-map tags do not.
    EXPECT_TRUE(snapshot.StoreHas<TlvAlarmEvent>());
    EXPECT_FALSE(snapshot.StoreHas<TlvModbusObject>());
    EXPECT_FALSE(snapshot.StoreHasMemMapTags());

    const TlvSendUnitSnapshot& us = *snapshot.Unit(s);
    // The serial unit's connection is the stored one with its name, and its 1500 ms time-out comes
    // along.
    EXPECT_TRUE(us.hasConnection);
    EXPECT_EQ(us.connectionTimeoutMs, 1500);
    ASSERT_TRUE(us.connectionRoute);
    EXPECT_EQ(std::get<SerialRoute>(*us.connectionRoute).address, 5);
    // The analog input module table is copied though no analog unit is planned.
    EXPECT_GT(snapshot.AnalogInputModules().GetCount(), 0);
}

}  // namespace
