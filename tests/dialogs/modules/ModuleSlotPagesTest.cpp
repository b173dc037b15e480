// The module-slot pages (CAN, HART, motion, Profibus and PID modules): configuration dialogs on a
// unit of the tag database, panes on a fake Inspect host against the simulator's slot presets
// (0 CAN, 1 HART, 2 motion, 3 type 246 without subtype, 4 PID, 5 empty), and their row tables
// without a window.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <functional>

#include "controls/ControlIds.h"
#include "dialogs/modules/ModuleSlotDialogsRegistration.h"
#include "dialogs/modules/TlvDlgConfigureCANModules.h"
#include "dialogs/modules/TlvDlgConfigureHARTModules.h"
#include "dialogs/modules/TlvDlgConfigureMotionModules.h"
#include "dialogs/modules/TlvDlgConfigurePIDModule.h"
#include "dialogs/modules/TlvDlgConfigureProfibusModules.h"
#include "inspect/engine/pages/ModuleRows.h"
#include "inspect/engine/pages/ModuleSlotRows.h"
#include "memmap/areas/CMM_CANModule.h"
#include "model/TlvFeatureObjects.h"
#include "sim/FeaturePanePresets.h"
#include "support/WindowChecks.h"
#include "tests/dialogs/modules/ModuleSlotFixture.h"

namespace {

using devsim::FeaturePanePresets;
using testsupport::R;
using testsupport::W;
using Strings = std::vector<std::string>;

// Each CAN module's record takes 44 bytes, so slot 2's record starts at kCanRecord + 88
// (0xF03A9058) and slot 4's Port Number sits at 0xF03A9000 + 176 = 0xF03A90B0.
constexpr std::uint32_t kCanRecord = 0xF03A9000;  // + 44 * slot
// Serial port records step 32 bytes a slot: slot 2's starts at kSerialPorts + 64, and slot 4's
// Port Number row points at 0xF03A8080.
constexpr std::uint32_t kSerialPorts = 0xF03A8000;  // + 32 * slot
// The EOM character lists also step 32 bytes a slot, as the writes at kSerialEom + 64 for slot 2
// and kSerialEom + 96 for slot 3 show.
constexpr std::uint32_t kSerialEom = 0xF03A8200;
// Slot 4's PID record therefore begins at 0xF4000000 + 1024 = 0xF4000400, the address its Control
// Word row shows.
constexpr std::uint32_t kPidModule = 0xF4000000;  // + 256 * slot

class ModuleSlotPagesTest : public moduleslottest::ModuleSlotFixture {
protected:
    void SetUp() override {
        ModuleSlotFixture::SetUp();
        // The presets go in after the base fixture has built the device, so every pane's first
        // read already sees them.
        FeaturePanePresets::ModuleSlots(device);
    }
};

// --- configuration mode

TEST_F(ModuleSlotPagesTest, ANewUnitShowsEachPagesDefaultsOnSlotFour) {
    // One entry per page kind: how to open it, and what its rows must show on slot 4.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TlvFeaturePage>()> open;
        // nth picks among rows that share a caption, such as the two HART ports' Port Number rows
        // (22508 and 22509).
        std::vector<std::tuple<const char*, int, const char*>> values;  // caption, nth, value
        // Caption and the address its row must show for slot 4.
        std::vector<std::pair<const char*, const char*>> addresses;
    };
    // Turns a type tag into a factory so one table can hold pages of different classes;
    // std::type_identity carries the type without constructing a dialog.
    const auto open = [this](auto tag) {
        return [this]() -> std::unique_ptr<TlvFeaturePage> { return Configuration<typename decltype(tag)::type>(); };
    };
    const Case cases[] = {
        {"CAN",
         open(std::type_identity<TlvDlgConfigureCANModules>()),
         {{"Port Number", 0, "22508"}, {"Baud Rate", 0, "250000"}, {"Data Mask 1", 0, "0x 00000000"},
          {"Filter 5", 0, "0x 00000000"}, {"Enable Transmit", 0, "Disabled"}, {"Module Type", 0, "<no row>"}},
         {{"Port Number", "0xFFFF F03A 90B0"}, {"Filter 5", "0xFFFF F03A 90D4"}, {"Enable Transmit", "0xFFFF F03A 9310"}}},
        {"HART",
         open(std::type_identity<TlvDlgConfigureHARTModules>()),
         {{"Port Number", 0, "22508"}, {"Port Number", 1, "22509"}, {"Retry Limit", 0, "2"}, {"Retry Limit", 1, "2"},
          {"Preambles Count", 0, "5"}, {"Preambles Count", 1, "5"}, {"Primary Master", 1, "0"}},
         {{"Port Number", "0xFFFF F03A 9580"}, {"Preambles Count", "0xFFFF F03A 9594"}}},
        {"PID module",
         open(std::type_identity<TlvDlgConfigurePIDModule>()),
         {{"Control Word", 0, "0x 00000000"}, {"Status Flags", 0, "N/A"}, {"Scantime Base", 0, "9"},
          {"Scantime Multiplier", 0, "99"}, {"TPO Period Multiplier", 0, "3"}, {"Tune, Proportional", 0, "256"},
          {"Tune, Integral Ratio", 0, "1024"}, {"Setpoint High Limit", 0, "27500"}, {"Process High Limit", 0, "27500"},
          {"Output High Limit", 0, "4095"}, {"Output Slew Rate", 0, "4095"}, {"Output Deadband", 0, "0"},
          {"Current PID", 0, "N/A"}, {"Scantime Countdown", 0, "N/A"}},
         {{"Control Word", "0xFFFF F400 0400"}, {"Scantime Countdown", "0xFFFF F400 046C"}}},
        {"motion",
         open(std::type_identity<TlvDlgConfigureMotionModules>()),
         {{"Module Subtype", 0, "0"}, {"Hardware Revision Date", 0, "N/A"}, {"Loader Version", 0, "N/A"},
          {"Firmware Version", 0, "N/A"}, {"Port Number", 0, "22508"}, {"Baud Rate", 0, "115200"},
          {"Parity", 0, "Even"}, {"Stop Bits", 0, "2"}, {"Hardware Flow Control?", 0, "No"},
          {"Power-up Test Message?", 0, "Yes"}, {"EOM Character List", 0, "0x 0D"}},
         {{"Module Subtype", "0xFFFF F03A 7F40"}, {"Port Number", "0xFFFF F03A 8080"},
          {"EOM Character List", "0xFFFF F03A 8280"}}},
        {"Profibus",
         open(std::type_identity<TlvDlgConfigureProfibusModules>()),
         {{"Module Subtype", 0, "0"}, {"Firmware Version", 0, "N/A"}, {"Baud Rate", 0, "19200"}, {"Stop Bits", 0, "1"},
          {"EOM Character List", 0, "0x 0D0A0000"}},
         {{"Module Subtype", "0xFFFF F03A 7F40"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = c.open();
        // Every page offers 16 slots in its number combo.
        EXPECT_EQ(16, page->NumberCombo()->count());
        // Nothing is stored for slot 4, so its rows show the page's defaults for a new module.
        Switch(page.get(), 4);
        // The CAN entry expects the text "<no row>" for Module Type, so that row is absent in
        // configuration mode.
        for (const auto& [caption, nth, value] : c.values)
            EXPECT_EQ(value, Value(page.get(), caption, nth).toStdString()) << caption << " " << nth;
        // The addresses follow the strides above: for example the HART Port Number 0xF03A9580 is
        // slot 1's port record at 0xF03A9460 plus three slots of 0x60 bytes.
        for (const auto& [caption, address] : c.addresses) EXPECT_EQ(address, Address(page.get(), caption).toStdString()) << caption;
        // With the defaults loaded, the list stays enabled in configuration mode.
        EXPECT_TRUE(page->List()->isEnabled());
    }
}

TEST_F(ModuleSlotPagesTest, EditsOfSeveralSlotsSurviveAndOkAsksForTheModifiedUnusedOnes) {
    // The store spans units; OfUnit below picks out one unit's modules.
    auto& stored = App().Store().Objects<TlvCANModule>();
    auto one = std::make_unique<TlvCANModule>(unitId, 1);
    one->GetArea().portNumber.value = 30001;
    stored.Add(std::move(one));
    // Same slot index under another unit: this unit's dialog must neither list nor remove it.
    stored.Add(std::make_unique<TlvCANModule>(unitId + 100, 1));  // another unit's

    auto page = Configuration<TlvDlgConfigureCANModules>();
    const Strings labels = ComboTexts(page.get());
    // Slots with a stored module of this unit are marked " *"; the other unit's slot 1 module is
    // not counted.
    EXPECT_EQ("0", labels[0]);
    EXPECT_EQ("1 *", labels[1]);
    EXPECT_EQ("15", labels[15]);
    QCheckBox* used = Used(page.get(), TlvDlgConfigureCANModules::kUsedId);
    // The dialog opens on slot 0, which has nothing stored, so Used is clear.
    EXPECT_FALSE(used->isChecked());

    // Slot 1: typed again as it was stored, so not modified. Slots 2 and 5 changed, unused.
    Switch(page.get(), 1);
    // Switching to a stored slot checks Used and loads the stored values.
    EXPECT_TRUE(used->isChecked());
    EXPECT_EQ("30001", Value(page.get(), "Port Number").toStdString());
    // Retyping the stored value leaves slot 1 unmodified, so it is left out of the question below.
    Edit(page.get(), "Port Number", "30001");
    Switch(page.get(), 2);
    Edit(page.get(), "Baud Rate", "500000");
    Switch(page.get(), 5);
    Edit(page.get(), "Filter 2", "0x 0000ABCD");
    // Switching back shows that each slot's edits are kept across switches.
    Switch(page.get(), 2);
    EXPECT_EQ("500000", Value(page.get(), "Baud Rate").toStdString());
    Switch(page.get(), 5);
    EXPECT_EQ("0x 0000ABCD", Value(page.get(), "Filter 2").toStdString());

    // Cleared so that the assertion after Ok shows whether Ok itself marked the document.
    Doc()->SetModifiedFlag(false);
    // Answering No to the question about modified but unused slots keeps the dialog open and
    // stores nothing.
    Ok(page.get(), {platform::Answer::No});
    ASSERT_EQ(1u, ui.shown.size());
    // The modified unused slots are listed in ascending order inside parentheses.
    EXPECT_EQ(Question("CAN Modules", "(2, 5)"), ui.shown[0].text);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(Doc()->IsModified());

    // Slot 5 used now: only 2 is asked about; Yes keeps the used slots 1 and 5 in slot order.
    used->setChecked(true);
    // The current slot is 5, the last one switched to, so the checkbox marks slot 5 used and only
    // slot 2 is left to ask about.
    Ok(page.get(), {platform::Answer::Yes});
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ(Question("CAN Modules", "(2)"), ui.shown[0].text);
    EXPECT_FALSE(page->isVisible());
    std::vector<std::pair<int, std::int32_t>> kept;
    // Collects (slot, filters[2]) pairs for this unit; the "Filter 2" row writes filters[2].
    for (const TlvCANModule* m : stored.OfUnit(unitId)) kept.emplace_back(m->GetIndex(), m->GetArea().filters[2].value);
    // Slot 1 keeps its stored filter of 0, slot 5 stores 0xABCD, and the unused slot 2 is dropped.
    EXPECT_EQ((std::vector<std::pair<int, std::int32_t>>{{1, 0}, {5, 0xABCD}}), kept);
    // The other unit's module is left in the store.
    EXPECT_EQ(1u, stored.OfUnit(unitId + 100).size());
    // Storing the used slots marks the document modified.
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(ModuleSlotPagesTest, OkWithNoSlotUsedStoresNothingAndLeavesTheDocumentUnmarked) {
    auto page = Configuration<TlvDlgConfigurePIDModule>();
    // Slot 3 is only viewed; nothing is edited or marked used.
    Switch(page.get(), 3);
    Doc()->SetModifiedFlag(false);
    // An empty answer list: no question is expected.
    Ok(page.get(), {});
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(App().Store().Objects<TlvPIDModule>().OfUnit(unitId).empty());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(ModuleSlotPagesTest, ConfigurationRefusesBadCellsAndStoresNothing) {
    // Each cell must be refused: letters after a number, an empty Control Word or Filter, and
    // 4294967296, which is 2^32, one past the largest 32-bit unsigned value.
    const std::tuple<const char*, const char*, const char*> cells[] = {
        {"PID module", "Output", "12abc"},
        {"PID module", "Control Word", ""},
        {"CAN", "Filter 0", ""},
        {"CAN", "Port Number", "4294967296"},
    };
    for (const auto& [name, caption, text] : cells) {
        SCOPED_TRACE(std::string(name) + " " + caption);
        std::unique_ptr<TlvFeaturePage> page;
        if (std::string(name) == "CAN")
            page = Configuration<TlvDlgConfigureCANModules>();
        else
            page = Configuration<TlvDlgConfigurePIDModule>();
        // Each dialog class has its own Used id; both are cast to int so the conditional's
        // branches share one type.
        Used(page.get(), std::string(name) == "CAN" ? static_cast<int>(TlvDlgConfigureCANModules::kUsedId)
                                                     : static_cast<int>(TlvDlgConfigurePIDModule::kUsedId))
            ->setChecked(true);
        Edit(page.get(), caption, QString::fromLatin1(text));
        Ok(page.get(), {});
        ASSERT_EQ(1u, ui.shown.size());
        // find returning 0 checks that the message starts with the caption in quotes.
        EXPECT_EQ(0u, ui.shown[0].text.find(std::string("Error with data in \"") + caption + "\""));
        // A refusal keeps the dialog open.
        EXPECT_TRUE(page->isVisible());
        // Both stores are checked, because either page could have stored something.
        EXPECT_TRUE(App().Store().Objects<TlvCANModule>().OfUnit(unitId).empty());
        EXPECT_TRUE(App().Store().Objects<TlvPIDModule>().OfUnit(unitId).empty());
    }
}

// --- panes

TEST_F(ModuleSlotPagesTest, APaneOnAModulePastTheLastSlotOpensSlotZeroAndStoresItBack) {
    // Slot 20 lies past the 16 slots.
    host->SetSelectedModule(20);
    auto* pane = Pane<TlvDlgConfigureCANModules>();
    EXPECT_EQ(0, pane->CurrentNumber());
    // The CAN pane writes slot 0 back into the host's selection; the Wiegand pane keeps 20.
    EXPECT_EQ(0, host->GetSelectedModule());
    EXPECT_EQ("Module 0 is a CAN Module", pane->KindText().toStdString());
    // WorkingArea returns the base area type, so it is cast to reach the CAN module's moduleType.
    EXPECT_EQ("252", std::to_string(static_cast<CMM_CANModule&>(pane->WorkingArea()).moduleType.value));
    EXPECT_EQ("1 (Revision A)", Value(pane, "Module Subtype").toStdString());
    // Slot subtype bytes step 16 bytes a slot; the CAN subtype is byte 1 of slot 0's block, and
    // the HART page reads byte 0.
    EXPECT_EQ("0xFFFF F03A 7F01", Address(pane, "Module Subtype").toStdString());
    EXPECT_EQ("2021-03-09", Value(pane, "Hardware Revision Date").toStdString());
    EXPECT_EQ("125000", Value(pane, "Baud Rate").toStdString());
    EXPECT_EQ("Enabled", Value(pane, "Enable Transmit").toStdString());
    // The heading row stands because the device answered the transmit flag; the next test refuses
    // that read.
    EXPECT_NE(-1, RowOf(pane, "TRAMSMISSION"));
    EXPECT_EQ(feature::EditKind::Text, KindOf(pane, "Port Number"));
    EXPECT_EQ(feature::EditKind::Choice, KindOf(pane, "Enable Transmit"));
    EXPECT_TRUE(pane->ApplyButton()->isEnabled());
    // The 29 characters are "CAN Module area last read at ", which cuts off the time that follows.
    EXPECT_EQ("CAN Module area last read at ", Status().substr(0, 29));

    // Slot 1 holds a HART module: read-only rows, Apply disabled, Refresh still there.
    ChoosePane(pane, 1);
    EXPECT_EQ(1, host->GetSelectedModule());
    EXPECT_EQ("Module 1 is NOT a CAN Module", pane->KindText().toStdString());
    EXPECT_EQ(feature::EditKind::None, KindOf(pane, "Port Number"));
    EXPECT_EQ(feature::EditKind::None, KindOf(pane, "Filter 0"));
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
    // Refresh stays enabled, so the slot can still be reread while its module is of another kind.
    EXPECT_TRUE(FindControl(pane, TlvDlgConfigureCANModules::kRefreshId)->isEnabled());
    EXPECT_TRUE(pane->List()->isEnabled());
}

TEST_F(ModuleSlotPagesTest, TheTransmissionSectionStandsOnlyWhenTheDeviceAnsweredTheFlag) {
    // Refuses the read of slot 0's transmit flag quadlet, the same address that Apply writes in a
    // later test.
    device.SetReadRcode(0xF03A92C0, 0xF03A92C3, devsim::kRcodeUnsupportedArea);
    auto* pane = Pane<TlvDlgConfigureCANModules>();
    // The heading and its row are both left out, while the rest of the record still counts as a
    // CAN module.
    EXPECT_EQ(-1, RowOf(pane, "TRAMSMISSION"));
    EXPECT_EQ(-1, RowOf(pane, "Enable Transmit"));
    EXPECT_EQ("Module 0 is a CAN Module", pane->KindText().toStdString());
    device.ClearRcodes();
    // Once the rcodes are cleared, a refresh brings the row back.
    Refresh(pane);
    EXPECT_EQ("Enabled", Value(pane, "Enable Transmit").toStdString());
}

// The pane and the configuration dialog keep one list's column widths. A pane shown in a larger
// font in a wide Inspect window stores wide columns; the dialog opened in the usual font lets its
// value column fill what the others leave, and does not scroll sideways.
TEST_F(ModuleSlotPagesTest, WidthsStoredInALargerFontLeaveTheDialogWithoutSidewaysScrolling) {
    // Restores the application font when the test ends, even if the ASSERT below returns early.
    struct FontBack {
        QFont usual = QApplication::font();
        ~FontBack() { QApplication::setFont(usual); }
    } font;
    QFont larger = font.usual;
    // A 9-point usual font becomes 14.4 points; a smaller font is first raised to 9, so the pane's
    // font always grows.
    larger.setPointSizeF(std::max(font.usual.pointSizeF(), 9.0) * 1.6);
    QApplication::setFont(larger);
    // A wide pane, so the column widths it stores are wide.
    paneSize = {1000, 520};
    // Deleting the pane stores its column widths, which the ASSERT then finds under "CAN Module
    // Settings List".
    delete Pane<TlvDlgConfigureCANModules>();
    // The font is restored before the dialog opens, so the dialog uses the usual font.
    QApplication::setFont(font.usual);
    ASSERT_TRUE(settings.ReadText("Dialogs", "CAN Module Settings List").has_value());

    const auto page = Configuration<TlvDlgConfigureCANModules>();
    // Each helper returns one line per problem found, so an empty join means none.
    EXPECT_EQ("", testsupport::NeedlessSideScrolling(page.get()).join('\n').toStdString());
    EXPECT_EQ("", testsupport::CutListTexts(page.get()).join('\n').toStdString());
}

TEST_F(ModuleSlotPagesTest, AFailedReadAfterASwitchKeepsThePreviousRowsDisabledAndEmpty) {
    auto* pane = Pane<TlvDlgConfigureCANModules>();
    // Slot 0's captions and Port Number address are kept to show that a failed switch leaves them
    // in place.
    const Strings before = Captions(pane);
    const std::string address = Address(pane, "Port Number").toStdString();
    // 88 = 2 * 44, the first quadlet of slot 2's CAN record; the undefined-command code ends the
    // whole read.
    device.SetReadRcode(kCanRecord + 88, kCanRecord + 91, devsim::kRcodeUndefinedCommand);  // ends the read
    ChoosePane(pane, 2);
    // The combo still moves to slot 2 even though its read failed.
    EXPECT_EQ(2, pane->NumberCombo()->currentData().toInt());
    EXPECT_EQ(before, Captions(pane));
    EXPECT_EQ(address, Address(pane, "Port Number").toStdString());
    // The previous rows stay, but their values are emptied.
    EXPECT_EQ("", Value(pane, "Port Number").toStdString());
    EXPECT_FALSE(pane->List()->isEnabled());
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
    // The kind text still describes slot 0.
    EXPECT_EQ("Module 0 is a CAN Module", pane->KindText().toStdString());
    // The 20 characters are "Error reading area: ".
    EXPECT_EQ("Error reading area: ", Status().substr(0, 20));

    device.ClearRcodes();
    Refresh(pane);
    // A successful refresh shows the motion module that slot 2 holds.
    EXPECT_EQ("Module 2 is NOT a CAN Module", pane->KindText().toStdString());
    // 0xF03A9000 + 88 = 0xF03A9058, slot 2's own Port Number address.
    EXPECT_EQ("0xFFFF F03A 9058", Address(pane, "Port Number").toStdString());
    EXPECT_TRUE(pane->List()->isEnabled());
}

TEST_F(ModuleSlotPagesTest, HartPaneCountsBothTypeCodesAndShowsItsSubtypeAtTheRecordsStart) {
    auto* pane = Pane<TlvDlgConfigureHARTModules>();
    // Slot 0 holds a CAN module.
    EXPECT_EQ("Module 0 is NOT a HART Module", pane->KindText().toStdString());
    // The HART subtype is read from byte 0 of the slot's 16-byte block: 0xF03A7F00 for slot 0 and
    // 0xF03A7F10 for slot 1.
    EXPECT_EQ("0xFFFF F03A 7F00", Address(pane, "Module Subtype").toStdString());
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
    ChoosePane(pane, 1);
    EXPECT_EQ("Module 1 is a HART Module", pane->KindText().toStdString());
    EXPECT_EQ("0xFFFF F03A 7F10", Address(pane, "Module Subtype").toStdString());
    EXPECT_EQ("22700", Value(pane, "Port Number").toStdString());
    // nth 1 is the slot's second port.
    EXPECT_EQ("22701", Value(pane, "Port Number", 1).toStdString());
    EXPECT_EQ("8", Value(pane, "Preambles Count", 1).toStdString());
    // After the device's quadlet at 0xF0C00100 changes to 171 and the area is reread, slot 1 must
    // still count as a HART module.
    device.SetQuadlet(0xF0C00100, 171);
    Refresh(pane);
    EXPECT_EQ("Module 1 is a HART Module", pane->KindText().toStdString());

    // Apply writes the twelve quadlets of both ports, one changed.
    Edit(pane, "Retry Limit", "9", 1);
    // Apply writes both ports even though only one cell changed.
    ApplyPane(pane);
    Strings expected;
    // Slot 1's ports start at 0xF03A9460 and 0xF03A9490, 0x30 bytes apart, and six quadlets of
    // each are written.
    for (std::uint32_t q = 0; q < 6; ++q) expected.push_back(W(0xF03A9460 + 4 * q, 4));
    for (std::uint32_t q = 0; q < 6; ++q) expected.push_back(W(0xF03A9490 + 4 * q, 4));
    EXPECT_EQ(expected, Writes());
    // Retry Limit is quadlet 2 of the second port (0x9490 + 8); the first port's copy at 0x9468
    // keeps 3.
    EXPECT_EQ(9u, device.GetQuadlet(0xF03A9498));
    EXPECT_EQ(3u, device.GetQuadlet(0xF03A9468));
}

TEST_F(ModuleSlotPagesTest, CanApplyWritesTheTenQuadletsAndTheFlagThenWaitsAndReadsBack) {
    auto* pane = Pane<TlvDlgConfigureCANModules>();
    Edit(pane, "Baud Rate", "500000");
    Edit(pane, "Enable Transmit", "Disabled");
    ApplyPane(pane);
    Strings writes;
    // The first ten quadlets of slot 0's record, followed by the transmit flag quadlet.
    for (std::uint32_t q = 0; q < 10; ++q) writes.push_back(W(kCanRecord + 4 * q, 4));
    writes.push_back(W(0xF03A92C0, 4));
    Strings requests = Requests();
    // Requests made while opening come first, so the list is cut at the first expected write.
    const auto first = std::find(requests.begin(), requests.end(), writes.front());
    requests.erase(requests.begin(), first);  // the open's own requests
    // Eleven writes plus the read-back.
    ASSERT_GE(requests.size(), writes.size() + 1);
    EXPECT_EQ(writes, Strings(requests.begin(), requests.begin() + 11));
    // The read-back goes to 0xF0C00000 only after the wait.
    EXPECT_EQ(R(0xF0C00000, 4), requests[11]);  // the read-back, after the wait
    // The last sleep, 250, is the wait between the writes and the read-back.
    EXPECT_EQ(250u, clock.Sleeps().back());
    // The baud rate is quadlet 1 of the record.
    EXPECT_EQ(500000u, device.GetQuadlet(kCanRecord + 4));
    EXPECT_EQ(0u, device.GetQuadlet(0xF03A92C0));
    // Quadlet 2 was not edited, but it is written back with the value that was read.
    EXPECT_EQ(0x10000002u, device.GetQuadlet(kCanRecord + 8));  // untouched, as read
    // 41 characters cover the fixed prefix and cut off the time.
    EXPECT_EQ("CAN Module area last written and read at ", Status().substr(0, 41));
    // The row shows the read-back value of the flag just written as 0.
    EXPECT_EQ("Disabled", Value(pane, "Enable Transmit").toStdString());
}

TEST_F(ModuleSlotPagesTest, PaneRefusalsWriteNothing) {
    // A non-digit, an empty cell, and 0x1FFFFFFFF, which needs 33 bits.
    const std::pair<const char*, const char*> cells[] = {{"Port Number", "22x"}, {"Filter 0", ""}, {"Data Mask 1", "0x 1FFFFFFFF"}};
    auto* pane = Pane<TlvDlgConfigureCANModules>();
    for (const auto& [caption, text] : cells) {
        SCOPED_TRACE(caption);
        Edit(pane, caption, QString::fromLatin1(text));
        ApplyPane(pane);
        EXPECT_TRUE(Writes().empty());
        // 21 + caption length covers the 20-character prefix, the caption and the closing quote.
        EXPECT_EQ(std::string("Error with data in \"") + caption + "\"", Status().substr(0, 21 + std::strlen(caption)));
        // The refresh rereads from the device, so each cell starts from clean values rather than
        // the refused edit.
        Refresh(pane);
    }
    // The Port Number quadlet keeps its preset value, 22600.
    EXPECT_EQ(22600u, device.GetQuadlet(kCanRecord));
}

TEST_F(ModuleSlotPagesTest, PidModulePaneWritesOnlyTheControlWordAndSettingsAndNeedsAFullReadBack) {
    host->SetSelectedModule(4);
    auto* pane = Pane<TlvDlgConfigurePIDModule>();
    EXPECT_EQ("Module 4 is a PID Module", pane->KindText().toStdString());
    // 0xF4000000 + 256 * 4 = 0xF4000400.
    const std::uint32_t base = kPidModule + 256 * 4;
    EXPECT_EQ("0x 00000003", Value(pane, "Status Flags").toStdString());
    // Negative values are shown signed.
    EXPECT_EQ("-100", Value(pane, "Current PID Error").toStdString());
    EXPECT_EQ(feature::EditKind::None, KindOf(pane, "Status Flags"));
    EXPECT_EQ(feature::EditKind::None, KindOf(pane, "Current PID"));
    EXPECT_EQ(feature::EditKind::Hex, KindOf(pane, "Control Word"));

    Edit(pane, "Control Word", "0x 00000010");
    Edit(pane, "Output", "-5");
    ApplyPane(pane);
    // The control word at quadlet 0, then quadlet 1 is skipped, then quadlets 2 to 19: 19 writes
    // ending at base + 0x4C.
    Strings expected{W(base, 4)};
    for (std::uint32_t q = 2; q < 20; ++q) expected.push_back(W(base + 4 * q, 4));
    EXPECT_EQ(expected, Writes());
    EXPECT_EQ(0x10u, device.GetQuadlet(base));
    // Output is quadlet 5 (base + 0x14); -5 is stored as the 32-bit two's complement 0xFFFFFFFB.
    EXPECT_EQ(0xFFFFFFFBu, device.GetQuadlet(base + 0x14));
    // Quadlet 9 was not edited, but it is written back with the value that was read.
    EXPECT_EQ(15000u, device.GetQuadlet(base + 0x24));  // untouched, as read
    EXPECT_TRUE(pane->List()->isEnabled());

    // A read-back that answers only partly does not count for this page.
    device.SetReadRcode(base + 0x50, base + 0x53, devsim::kRcodeUnsupportedArea);
    ApplyPane(pane);
    EXPECT_EQ("Write succeeded but read did not", Status());
    // After a partial read-back the list is disabled and its values are emptied.
    EXPECT_FALSE(pane->List()->isEnabled());
    EXPECT_EQ("", Value(pane, "Control Word").toStdString());

    // A slot without a PID module.
    device.ClearRcodes();
    // Slot 5 is empty.
    ChoosePane(pane, 5);
    EXPECT_EQ("Module 5 is NOT a PID Module", pane->KindText().toStdString());
    EXPECT_EQ(feature::EditKind::None, KindOf(pane, "Control Word"));
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
}

TEST_F(ModuleSlotPagesTest, MotionPaneShowsWhatTheDeviceHoldsAndWritesItBackWithTheEditedFirstEomByte) {
    host->SetSelectedModule(2);
    auto* pane = Pane<TlvDlgConfigureMotionModules>();
    EXPECT_EQ("Module 2 is a Motion Module", pane->KindText().toStdString());
    const std::pair<const char*, const char*> shown[] = {
        {"Module Subtype", "1"},        {"Baud Rate", "9600"},  {"Parity", "None"},
        {"Data Bits", "8"},             {"Stop Bits", "1"},     {"Hardware Flow Control?", "No"},
        {"EOM Character List", "0x 0D"}};
    for (const auto& [caption, value] : shown) EXPECT_EQ(value, Value(pane, caption).toStdString()) << caption;
    // On the pane the port settings are read-only; only the EOM row can be edited, as hex.
    EXPECT_EQ(feature::EditKind::None, KindOf(pane, "Baud Rate"));
    EXPECT_EQ(feature::EditKind::None, KindOf(pane, "Hardware Flow Control?"));
    EXPECT_EQ(feature::EditKind::Hex, KindOf(pane, "EOM Character List"));

    // This row takes only the first EOM byte.
    Edit(pane, "EOM Character List", "0x 0A");
    ApplyPane(pane);
    // Slot 2's port record: kSerialPorts + 32 * 2.
    const std::uint32_t p = kSerialPorts + 32 * 2;
    // Two quadlets, then five single bytes at p + 8 to p + 12, then the four EOM bytes as one
    // quadlet at slot 2's EOM address.
    EXPECT_EQ((Strings{W(p, 4), W(p + 4, 4), W(p + 8, 1), W(p + 9, 1), W(p + 10, 1), W(p + 11, 1), W(p + 12, 1),
                       W(kSerialEom + 64, 4)}),
              Writes());
    // The first byte is replaced; the other three are kept as read.
    EXPECT_EQ((std::vector<std::uint8_t>{0x0A, 0x0B, 0x0C, 0x0E}), Bytes(kSerialEom + 64, 4));
    EXPECT_EQ(9600u, device.GetQuadlet(p + 4));
    // The byte at p + 8 holds 'N', the Parity that is shown as "None".
    EXPECT_EQ((std::vector<std::uint8_t>{'N', 8, 1, 0, 1}), Bytes(p + 8, 5));
}

TEST_F(ModuleSlotPagesTest, ProfibusNeedsASubtypeAndWritesTheFourEomBytes) {
    host->SetSelectedModule(3);
    auto* pane = Pane<TlvDlgConfigureProfibusModules>();
    // Slot 3's preset has no subtype, so it does not count as a Profibus module.
    EXPECT_EQ("Module 3 is NOT a Profibus Module", pane->KindText().toStdString());
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
    EXPECT_EQ(feature::EditKind::None, KindOf(pane, "EOM Character List"));

    // Sets slot 3's subtype byte (0xF03A7F30 + 1) to 2; after the refresh the slot counts as
    // Profibus.
    device.SetBytes(0xF03A7F31, std::vector<std::uint8_t>{2});
    Refresh(pane);
    EXPECT_EQ("Module 3 is a Profibus Module", pane->KindText().toStdString());
    // All four EOM bytes are shown in order.
    EXPECT_EQ("0x 0D0B0C0E", Value(pane, "EOM Character List").toStdString());
    EXPECT_EQ("9600", Value(pane, "Baud Rate").toStdString());
    // Baud Rate is a choice on the Profibus pane, while the motion pane shows it read-only.
    EXPECT_EQ(feature::EditKind::Choice, KindOf(pane, "Baud Rate"));
    Edit(pane, "EOM Character List", "0x 0D000000");
    ApplyPane(pane);
    // All four EOM bytes are written at slot 3's EOM address, kSerialEom + 96.
    EXPECT_EQ((std::vector<std::uint8_t>{0x0D, 0x00, 0x00, 0x00}), Bytes(kSerialEom + 96, 4));
    // The baud rate is quadlet 1 of slot 3's port record, and it keeps 9600.
    EXPECT_EQ(9600u, device.GetQuadlet(kSerialPorts + 96 + 4));
    // 46 characters cover the fixed prefix of the status text.
    EXPECT_EQ("Profibus Module area last written and read at ", Status().substr(0, 46));
}

TEST_F(ModuleSlotPagesTest, RegistryOpensEachPaneAndTheProfibusPageAnswersItsHelp) {
    RegisterModuleSlotDialogs(App());
    // Registration adds one factory for each of the five template ids.
    for (int templateId : {9451, 9551, 8601, 8351, 6601}) EXPECT_TRUE(App().Dialogs().HasFactory(templateId)) << templateId;
    TlvDlgConfigureProfibusModules profibus(App(), DialogMode::Configuration, nullptr, nullptr, unitId);
    EXPECT_EQ(91001u, profibus.GetHelpContextId());
    EXPECT_NE(nullptr, FindControl(&profibus, TlvSelkinDialog::kHelpButtonId));
    TlvDlgConfigureMotionModules motion(App(), DialogMode::Configuration, nullptr, nullptr, unitId);
    // The motion page has no Help button.
    EXPECT_EQ(nullptr, FindControl(&motion, TlvSelkinDialog::kHelpButtonId));
    // The Profibus and motion pages share one placement name.
    EXPECT_STREQ(TlvDlgConfigureProfibusModules::kSpec.PlacementName(), TlvDlgConfigureMotionModules::kSpec.PlacementName());
}

// --- row tables without a window

TEST(ModuleSlotRows, EomCodecsTakeWhatTheyShowAndRefuseTheRest) {
    using feature::EomBytes;
    // first selects the codec that takes one byte; after holds the bytes expected once parse
    // returns.
    struct Case {
        bool first;
        const char* text;
        bool ok;
        EomBytes after;
    } cases[] = {
        {true, "0x 0A", true, {0x0A, 0x0B, 0x0C, 0x0E}},   {true, "0x 100", false, {0x0D, 0x0B, 0x0C, 0x0E}},
        {true, "", false, {0x0D, 0x0B, 0x0C, 0x0E}},       {true, "0x zz", false, {0x0D, 0x0B, 0x0C, 0x0E}},
        {false, "0x 0D000000", true, {0x0D, 0, 0, 0}},     {false, "0x 0D00", false, {0x0D, 0x0B, 0x0C, 0x0E}},
        {false, "", false, {0x0D, 0x0B, 0x0C, 0x0E}},
    };
    // Every case starts from the same four bytes, so a refused parse can be seen leaving them
    // untouched.
    for (const Case& c : cases) {
        EomBytes eom{0x0D, 0x0B, 0x0C, 0x0E};
        std::string reason;
        // The first-byte codec replaces only byte 0 and refuses "0x 100", which has three hex
        // digits; the full codec needs all four bytes and refuses the two bytes of "0x 0D00".
        const auto codec = c.first ? feature::FirstEomByteCodec() : feature::EomCodec();
        EXPECT_EQ(c.ok, codec.parse(c.text, eom, reason)) << c.text;
        EXPECT_EQ(c.after, eom) << c.text;
        // A reason is given exactly when the text is refused.
        EXPECT_EQ(c.ok, reason.empty()) << c.text;
    }
    // format prints only the first byte.
    EXPECT_EQ("0x 0D", feature::FirstEomByteCodec().format({0x0D, 0x0A, 0, 0}));
}

TEST(ModuleSlotRows, PaneRowsOfTheSerialModulesAppearOnlyWhenAnswered) {
    CMM_MotionModule motion(2);
    const feature::PageState state{2, 2};
    const auto captions = [&](const feature::FeatureRowTable& rows) {
        Strings out;
        // Captions are trimmed so that the headings compare as plain text.
        for (const auto& row : rows.BuildRows(motion, state, false)) out.push_back(feature::TrimmedCaption(row.caption));
        return out;
    };
    // With no field of the area valid, only the two section headings remain.
    EXPECT_EQ((Strings{"MODULE INFORMATION", "PORT A"}), captions(moduleslot::MotionModuleRows(false)));
    // Marking one field valid in each section brings back just that field's row.
    motion.portA.baudRate.valid = true;
    motion.info.subtype.valid = true;
    EXPECT_EQ((Strings{"MODULE INFORMATION", "Module Subtype", "PORT A", "Baud Rate"}),
              captions(moduleslot::MotionModuleRows(false)));
    // This build yields 15 rows for the same area, and the PID table holds 28 rows.
    EXPECT_EQ(15u, moduleslot::MotionModuleRows(true).BuildRows(motion, state, true).size());
    EXPECT_EQ(28u, moduleslot::PidModuleRows(false).Size());
}

}  // namespace
