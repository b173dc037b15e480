// The indexed event pages as Inspect panes against the device simulator: the number marks of a
// complete presence scan, the scratch-pad boxes, failed reads and the recovery, what one refresh
// and one Apply send, and what is particular to alarms, old digital, serial and Wiegand events.

#include <bit>
#include <cstring>
#include <functional>

#include "controls/ControlIds.h"
#include "dialogs/events/TlvDlgConfigureAlarms.h"
#include "dialogs/events/TlvDlgConfigureDigitalEvents.h"
#include "dialogs/events/TlvDlgConfigureSerialEvents.h"
#include "dialogs/events/TlvDlgConfigureWiegandEvents.h"
#include "memmap/client/DeviceErrorText.h"
#include "tests/dialogs/events/IndexedEventFixture.h"

namespace {

using eventtest::EventAreaPresets;
using eventtest::IndexedEventFixture;
using testsupport::R;
using testsupport::W;

// Alarm records are 128 bytes apart from 0xF1100000, so alarm 3 starts at 0xF1100180.
constexpr std::uint32_t Alarm(std::uint32_t n) { return 0xF1100000 + 128 * n; }
// Wiegand records are 116 bytes apart, so record 5 starts at 0xF1560244, the ports mask address
// checked below.
constexpr std::uint32_t Wiegand(std::uint32_t n) { return 0xF1560000 + 116 * n; }

// Text formatted for device error 0xE005; a refused area read is expected to show it after "Error
// reading area: ".
std::string NotSupportedText() {
    std::string text;
    FormatDeviceErrorText(0xE005, &text);
    return text;
}

// rfind from position 0 can only match at the start, so this is a prefix check.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class IndexedEventPanesTest : public IndexedEventFixture {
protected:
    // Looks a control up by id, such as an Apply button, and reports whether it is enabled.
    static bool Enabled(TlvFeaturePage* page, int id) { return FindControl(page, id)->isEnabled(); }
};

TEST_F(IndexedEventPanesTest, AFailedFirstReadLeavesTheComboEmptyAndAFailedRefreshEmptiesTheValues) {
    EventAreaPresets::Alarms(device);
    EventAreaPresets::DigitalEvents(device);
    EventAreaPresets::SerialEvents(device, 140);
    EventAreaPresets::WiegandEvents(device);
    EventAreaPresets::ScratchPadBits(device);
    struct Case {
        const char* name;
        int count;
        int applyId;
        std::function<TlvIndexedEventPage*()> open;
    };
    const Case cases[] = {
        {"alarms", 64, TlvDlgConfigureAlarms::kApplyId, [this] { return Pane<TlvDlgConfigureAlarms>(); }},
        {"old digital events", 128, TlvDlgConfigureDigitalEvents::kApplyId,
         [this] { return Pane<TlvDlgConfigureDigitalEvents>(); }},
        {"serial events", 32, TlvDlgConfigureSerialEvents::kApplyId, [this] { return Pane<TlvDlgConfigureSerialEvents>(); }},
        {"Wiegand events", 32, TlvDlgConfigureWiegandEvents::kApplyId,
         [this] { return Pane<TlvDlgConfigureWiegandEvents>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refused before opening, so the first read fails: the combo is never filled, and the list
        // and Apply stay disabled.
        EventAreaPresets::RefuseEventAreas(device);
        TlvIndexedEventPage* page = c.open();
        EXPECT_EQ("Error reading area: " + NotSupportedText(), Status());
        EXPECT_EQ(0, page->NumberCombo()->count());
        EXPECT_FALSE(page->List()->isEnabled());
        EXPECT_FALSE(Enabled(page, c.applyId));

        // Lets reads succeed again; the refresh fills the combo with count numbers, shows number 0
        // and fills both scratch-pad boxes with eight-digit text.
        device.ClearRcodes();
        Refresh(page);
        EXPECT_EQ(c.count, page->NumberCombo()->count());
        EXPECT_EQ(0, page->NumberCombo()->currentData().toInt());
        EXPECT_TRUE(page->List()->isEnabled());
        EXPECT_TRUE(Enabled(page, c.applyId));
        EXPECT_EQ("12345678", page->ScratchPadBox(0)->text().toStdString());
        EXPECT_EQ("9ABCDEF0", page->ScratchPadBox(1)->text().toStdString());
        EXPECT_FALSE(Value(page, "Scratch Pad Bits ON").isEmpty());

        // A second failure empties the values and the boxes, but the combo keeps its texts.
        EventAreaPresets::RefuseEventAreas(device);
        Refresh(page);
        EXPECT_EQ("Error reading area: " + NotSupportedText(), Status());
        EXPECT_FALSE(page->List()->isEnabled());
        EXPECT_FALSE(Enabled(page, c.applyId));
        EXPECT_TRUE(Value(page, "Scratch Pad Bits ON").isEmpty());
        EXPECT_TRUE(page->ScratchPadBox(0)->text().isEmpty());
        EXPECT_TRUE(page->ScratchPadBox(1)->text().isEmpty());
        EXPECT_EQ(c.count, page->NumberCombo()->count());  // the combo keeps its texts

        device.ClearRcodes();
        Refresh(page);
        EXPECT_TRUE(page->List()->isEnabled());
        // After a successful read, the status contains " area last read at ".
        EXPECT_NE(std::string::npos, Status().find(" area last read at ")) << Status();
        // Each case opens its own pane and deletes it before the next case.
        delete page;
    }
}

TEST_F(IndexedEventPanesTest, AlarmPaneMarksTheAlarmsInUseAndShowsTheValueBeingAlarmed) {
    EventAreaPresets::Alarms(device);
    EventAreaPresets::ScratchPadBits(device);
    auto* page = Pane<TlvDlgConfigureAlarms>();
    EXPECT_TRUE(StartsWith(Status(), "Alarm Event area last read at ")) << Status();
    std::vector<std::string> expected;
    // The preset puts alarms 3 and 17 in use, so only their labels carry " *".
    for (int n = 0; n < 64; ++n) expected.push_back(std::to_string(n) + (n == 3 || n == 17 ? " *" : ""));
    EXPECT_EQ(expected, ComboTexts(page));
    // Alarm 0's enable field sits 4 bytes into its record.
    EXPECT_EQ("0xFFFF F110 0004", Address(page, "Enable/Disable Alarm").toStdString());
    EXPECT_EQ("No", Value(page, "In Alarm State?").toStdString());

    Choose(page, 3);
    EXPECT_EQ("Enabled", Value(page, "Enable/Disable Alarm").toStdString());
    EXPECT_EQ("Disabled", Value(page, "Enable/Disable Alarm", 1).toStdString());
    EXPECT_EQ("50.000000", Value(page, "Middle of deviation range").toStdString());
    EXPECT_EQ("0x 00000000  00000001", Value(page, "Scratch Pad Bits ON").toStdString());
    const std::vector<std::string> captions = Captions(page);
    ASSERT_FALSE(captions.empty());
    // The last row names alarm 3's analog point; its value 42.5 comes from 0xF0A000C0, the same
    // address the "Address of value to check" row holds.
    EXPECT_EQ("    Point # 3 Analog Input", captions.back());
    const int last = static_cast<int>(captions.size()) - 1;
    EXPECT_EQ("42.500000", page->List()->GetItemText(last, 2).toStdString());
    EXPECT_EQ("0xFFFF F0A0 00C0", page->List()->GetItemText(last, 0).toStdString());
    EXPECT_EQ("0x F0A000C0", Value(page, "Address of value to check").toStdString());

    Choose(page, 17);
    // Alarm 17's point reads back as NaN and is shown as "NaN".
    EXPECT_EQ("NaN", page->List()->GetItemText(page->List()->rowCount() - 1, 2).toStdString());
    EXPECT_EQ("    Point # 17 Analog Input", Captions(page).back());
    delete page;
}

TEST_F(IndexedEventPanesTest, MarksComeOnlyFromAScanThatReadEveryBlock) {
    EventAreaPresets::Alarms(device);
    // One block of the presence scan is refused: the area still reads, but no label is marked.
    EventAreaPresets::RefuseAlarmScanBlock(device);
    auto* page = Pane<TlvDlgConfigureAlarms>();
    EXPECT_TRUE(StartsWith(Status(), "Alarm Event area last read at ")) << Status();
    const std::vector<std::string> texts = ComboTexts(page);
    ASSERT_EQ(64u, texts.size());
    for (const std::string& text : texts) EXPECT_EQ(std::string::npos, text.find('*')) << text;
    delete page;
}

TEST_F(IndexedEventPanesTest, AlarmApplyWritesTheRecordWaitsAndReadsBackWithUntouchedFloatsBitForBit) {
    EventAreaPresets::Alarms(device);
    auto* page = Pane<TlvDlgConfigureAlarms>();
    Choose(page, 3);
    const std::uint32_t a3 = Alarm(3);
    // Raw bits of the limit float at offset 0x28, taken before Apply so that the write-back can be
    // compared bit for bit.
    const std::uint32_t limitBits = device.GetQuadlet(a3 + 0x28);
    Edit(page, "Scratch Pad Bits OFF", QStringLiteral("0x 00000000  00000080"));
    device.ClearLog();
    Apply(page);
    EXPECT_TRUE(StartsWith(Status(), "Alarm Event area last written and read at ")) << Status();
    // Apply writes, sleeps 250 ms once on the recording clock, then reads back.
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    EXPECT_EQ(limitBits, device.GetQuadlet(a3 + 0x28));
    EXPECT_EQ(EventAreaPresets::kHighLimitOfAlarm3, device.GetFloat(a3 + 0x28));
    // The edited OFF mask lands at offset 0x1C with the value 0x80.
    EXPECT_EQ(0x80u, device.GetQuadlet(a3 + 0x1C));
    const std::vector<std::string> writes = Writes();
    // Writes go field by field; offsets 0x00, 0x20 and 0x40 of the record are not written, and the
    // untouched limit at 0x28 is written back unchanged.
    EXPECT_EQ((std::vector<std::string>{W(a3 + 0x04, 4), W(a3 + 0x08, 4), W(a3 + 0x0C, 4), W(a3 + 0x10, 8),
                                        W(a3 + 0x18, 8), W(a3 + 0x24, 4), W(a3 + 0x28, 4), W(a3 + 0x2C, 4),
                                        W(a3 + 0x30, 8), W(a3 + 0x38, 8), W(a3 + 0x44, 4), W(a3 + 0x48, 4),
                                        W(a3 + 0x4C, 4), W(a3 + 0x50, 8), W(a3 + 0x58, 8), W(a3 + 0x60, 4),
                                        W(a3 + 0x64, 4)}),
              writes);
    EXPECT_EQ("0x 00000000  00000080", Value(page, "Scratch Pad Bits OFF").toStdString());
    delete page;
}

TEST_F(IndexedEventPanesTest, AnAlarmDeviceWithoutTheLowAlarmShowsNoSuchRowsAndItsWriteCountsAsDone) {
    // The true flag gives a device without the low alarm: the LOW ALARM heading stays, but the
    // next heading follows it directly and there is no third Enable/Disable row.
    EventAreaPresets::Alarms(device, true);
    auto* page = Pane<TlvDlgConfigureAlarms>();
    Choose(page, 3);
    EXPECT_GE(RowOf(page, "LOW ALARM"), 0);
    EXPECT_EQ(-1, RowOf(page, "Enable/Disable Alarm", 2));
    EXPECT_EQ(RowOf(page, "LOW ALARM") + 1, RowOf(page, "ADVANCED VALUE SELECTION"));
    Edit(page, "Limit (Scaled Units)", QStringLiteral("75.5"));
    Apply(page);
    EXPECT_TRUE(StartsWith(Status(), "Alarm Event area last written and read at ")) << Status();
    // The high limit write still lands, and the list stays enabled after the read-back.
    EXPECT_EQ(75.5f, device.GetFloat(Alarm(3) + 0x28));
    EXPECT_TRUE(page->List()->isEnabled());
    delete page;
}

TEST_F(IndexedEventPanesTest, OldDigitalEventPaneShowsWhetherTheEventIsOccurring) {
    EventAreaPresets::DigitalEvents(device);
    auto* page = Pane<TlvDlgConfigureDigitalEvents>();
    EXPECT_TRUE(StartsWith(Status(), "Digital Event area last read at ")) << Status();
    const std::vector<std::string> texts = ComboTexts(page);
    ASSERT_EQ(128u, texts.size());
    // Numbers 0 and 2 are in use.
    EXPECT_EQ("0 *", texts[0]);
    EXPECT_EQ("1", texts[1]);
    EXPECT_EQ("2 *", texts[2]);
    EXPECT_EQ("0x 00000000  0000000F", Value(page, "Digital ON").toStdString());
    EXPECT_EQ("0x 00000000  000000F0", Value(page, "Digital ON", 1).toStdString());

    Choose(page, 2);
    const std::vector<std::string> captions = Captions(page);
    ASSERT_GE(captions.size(), 2u);
    // In a pane the second row is "Is Event Occurring?", which the configuration page does not
    // show.
    EXPECT_EQ("    Is Event Occurring?", captions[1]);
    EXPECT_EQ("Yes", Value(page, "Is Event Occurring?").toStdString());
    EXPECT_EQ("0xFFFF F0D1 0002", Address(page, "Is Event Occurring?").toStdString());
    EXPECT_EQ("0x 00000001  00000000", Value(page, "Scratch Pad Bits ON").toStdString());
    delete page;
}

TEST_F(IndexedEventPanesTest, SerialEventsFollowTheRecordSizeOfTheUnitType) {
    struct Case {
        std::uint32_t unitType;
        const char* portsAddress;
        bool fullRecord;
    };
    // Unit type 156 uses 112-byte records and 140 uses 116, so number 3's ports mask is at 3 × 112
    // = 0x150 or 3 × 116 = 0x15C.
    const Case cases[] = {{156, "0xFFFF F154 0150", false}, {140, "0xFFFF F154 015C", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitType);
        device.ClearMemory();
        device.ClearRcodes();
        EventAreaPresets::SerialEvents(device, c.unitType);
        auto* page = Pane<TlvDlgConfigureSerialEvents>();
        EXPECT_EQ("0 *", ComboTexts(page)[0]);
        EXPECT_EQ("3 *", ComboTexts(page)[3]);
        Choose(page, 3);
        EXPECT_TRUE(StartsWith(Status(), "Serial Event area last read at ")) << Status();
        EXPECT_EQ(c.portsAddress, Address(page, "Serial Ports Mask").toStdString());
        EXPECT_EQ("0x 00000003", Value(page, "Serial Ports Mask").toStdString());
        EXPECT_EQ("ALARM*", Value(page, "Pattern String (wildcards allowed - e.g. *,?)").toStdString());
        EXPECT_EQ("60", Value(page, "SNMP Trap Period (seconds)").toStdString());
        // The e-mail, trap priority and trap disable rows exist only with the 116-byte record.
        for (const char* caption : {"Enable E-mail Message", "SNMP Trap Priority", "Disable SNMP Trap"})
            EXPECT_EQ(c.fullRecord, RowOf(page, caption) >= 0) << caption;
        if (c.fullRecord) {
            EXPECT_EQ("Low", Value(page, "SNMP Trap Priority").toStdString());
            EXPECT_EQ("Enabled", Value(page, "Enable E-mail Message").toStdString());
        }

        // A pattern longer than its field is refused and nothing is sent.
        device.ClearLog();
        // Forty-one characters exceed the 40-byte field: Apply refuses, and the log has no writes.
        Edit(page, "Pattern String (wildcards allowed - e.g. *,?)", QString(41, QLatin1Char('B')));
        Apply(page);
        EXPECT_EQ("Error with data in \"Pattern String (wildcards allowed - e.g. *,?)\": too long. Nothing written to "
                  "brain.",
                  Status());
        EXPECT_TRUE(Writes().empty());

        Edit(page, "Pattern String (wildcards allowed - e.g. *,?)", QStringLiteral("TRIP?"));
        Apply(page);
        EXPECT_TRUE(StartsWith(Status(), "Serial Event area last written and read at ")) << Status();
        // The pattern sits at offset 0x10 of number 3's record and is 40 bytes long.
        EXPECT_EQ("TRIP?", device.GetText(0xF1540000 + (c.fullRecord ? 116 : 112) * 3 + 0x10, 40));
        delete page;
    }
}

TEST_F(IndexedEventPanesTest, WiegandEventFiveLiesAtTheSameAddressesOnEveryUnitType) {
    // Both unit types give the same Wiegand addresses, so there is no 112-byte variant here.
    for (const std::uint32_t unitType : {156u, 140u}) {
        SCOPED_TRACE(unitType);
        device.SetQuadlet(EventAreaPresets::kUnitType, unitType);
        EventAreaPresets::WiegandEvents(device);
        auto* page = Pane<TlvDlgConfigureWiegandEvents>();
        Choose(page, 5);
        EXPECT_TRUE(StartsWith(Status(), "Wiegand Event area last read at ")) << Status();
        // 5 × 116 = 0x244 past 0xF1560000.
        EXPECT_EQ("0xFFFF F156 0244", Address(page, "Wiegand Ports Mask").toStdString());
        // Per-number tables follow the 32 records (0xE80): the priority is at 0xE80 + 5 × 4 =
        // 0xE94, and the disable flag 0x80 further, at 0xF14.
        EXPECT_EQ("0xFFFF F156 0E94", Address(page, "SNMP Trap Priority").toStdString());
        EXPECT_EQ("0xFFFF F156 0F14", Address(page, "Disable SNMP Trap").toStdString());
        EXPECT_EQ("Low", Value(page, "SNMP Trap Priority").toStdString());
        EXPECT_EQ("Yes", Value(page, "Disable SNMP Trap").toStdString());
        delete page;
    }
}

TEST_F(IndexedEventPanesTest, OneRefreshAndOneApplySendTheseRequests) {
    EventAreaPresets::WiegandEvents(device);
    auto* page = Pane<TlvDlgConfigureWiegandEvents>();
    Choose(page, 5);
    const std::uint32_t e = Wiegand(5);
    // One record's reads: the field at 0x00, the fields from 0x08 to 0x70 (0x04 is not read), and
    // the two per-number table entries.
    const std::vector<std::string> record = {R(e, 4),        R(e + 0x08, 4),  R(e + 0x0C, 4),
                                             R(e + 0x10, 40), R(e + 0x38, 40), R(e + 0x60, 8),
                                             R(e + 0x68, 8),  R(e + 0x70, 4),  R(0xF1560E94, 4),
                                             R(0xF1560F14, 4)};
    // The presence scan reads the 32 records in four blocks of 928 bytes, eight records each and
    // 0x3A0 apart, then 8 bytes at 0xF0D80000, then number 5's record.
    std::vector<std::string> read = {R(0xF1560000, 928), R(0xF15603A0, 928), R(0xF1560740, 928), R(0xF1560AE0, 928),
                                     R(0xF0D80000, 8)};
    read.insert(read.end(), record.begin(), record.end());
    // Keeps only requests inside the Wiegand area or at 0xF0D80000, formatted like W() and R().
    const auto inAreas = [this] {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            if ((r.address >= 0xF1560000 && r.address < 0xF1561000) || r.address == 0xF0D80000)
                out.push_back(r.kind == devsim::RequestKind::Write ? W(r.address, r.length) : R(r.address, r.length));
        return out;
    };
    device.ClearLog();
    Refresh(page);
    EXPECT_EQ(read, inAreas());

    device.ClearLog();
    Edit(page, "Resulting String (plug-ins allowed)", QStringLiteral("DOOR 2"));
    Apply(page);
    // Apply writes the same fields the record reads cover, then sleeps once and repeats the whole
    // refresh.
    std::vector<std::string> apply = {W(e, 4),        W(e + 0x08, 4),  W(e + 0x0C, 4),  W(e + 0x10, 40),
                                      W(e + 0x38, 40), W(e + 0x60, 8), W(e + 0x68, 8),  W(e + 0x70, 4),
                                      W(0xF1560E94, 4), W(0xF1560F14, 4)};
    apply.insert(apply.end(), read.begin(), read.end());
    EXPECT_EQ(apply, inAreas());
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    EXPECT_EQ("DOOR 2", device.GetText(e + 0x38, 40));
    // The pattern field was not edited and keeps the preset's text.
    EXPECT_EQ("12345*", device.GetText(e + 0x10, 40));
    delete page;
}

}  // namespace
