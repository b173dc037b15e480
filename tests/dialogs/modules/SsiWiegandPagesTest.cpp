// The SSI and Wiegand module pages: configuration dialogs on a unit of the tag database, panes on
// a fake Inspect host against the simulator's SSI module (slot 3) and Wiegand module (slot 5, with
// a CAN module on slot 6), edited through the list's cell editors; the SSI figures and the data
// bits' clamp without a window.

#include <QPushButton>

#include "controls/ControlIds.h"
#include "dialogs/modules/ModuleSlotDialogsRegistration.h"
#include "dialogs/modules/TlvDlgConfigureSSIModules.h"
#include "dialogs/modules/TlvDlgConfigureWiegandModules.h"
#include "inspect/engine/pages/ModuleSlotRows.h"
#include "memmap/areas/CMM_SSIModule.h"
#include "model/TlvFeatureObjects.h"
#include "sim/FeaturePanePresets.h"
#include "support/ListCellInput.h"
#include "tests/dialogs/modules/ModuleSlotFixture.h"

namespace {

using devsim::FeaturePanePresets;
using testsupport::W;
using Strings = std::vector<std::string>;
using feature::EditKind;

constexpr int kSsiSlot = 3;
constexpr int kWiegandSlot = 5;
// SSI records take 256 bytes: slot 3's port 0 divider is at kSsi + 4 (0xF03A1304), and port 1's
// fields lie 0x40 further on.
constexpr std::uint32_t kSsi = FeaturePanePresets::kSsiRecords + 256 * kSsiSlot;
// Wiegand records take 128 bytes; port B's words start 0x40 into the record, and its Format at
// kWiegand + 0x44 is 0xF03A88C4.
constexpr std::uint32_t kWiegand = FeaturePanePresets::kWiegandRecords + 128 * kWiegandSlot;

class SsiWiegandPagesTest : public moduleslottest::ModuleSlotFixture {
protected:
    void SetUp() override {
        ModuleSlotFixture::SetUp();
        FeaturePanePresets::SsiModule(device, kSsiSlot);
        // Both presets go on one device, so one pane can be switched between the two modules.
        FeaturePanePresets::WiegandModule(device, kWiegandSlot);
    }
    // Types through the list's own cell editor on the row found by caption and nth, as a user
    // would.
    static void Type(TlvFeaturePage* page, const std::string& caption, const char* text, int nth = 0) {
        testsupport::TypeInCell(page->List(), RowOf(page, caption, nth), QString::fromLatin1(text));
    }
    // Chooses a value through the row's choice editor.
    static void Pick(TlvFeaturePage* page, const std::string& caption, const char* text, int nth = 0) {
        testsupport::PickInCell(page->List(), RowOf(page, caption, nth), QString::fromLatin1(text));
    }
    static std::string Shown(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        return Value(page, caption, nth).toStdString();
    }
    // Reads column 2 of every list row, headings included, so the indexes match RowOf.
    static Strings Values(TlvFeaturePage* page) {
        Strings out;
        for (int r = 0; r < page->List()->rowCount(); ++r) out.push_back(page->List()->GetItemText(r, 2).toStdString());
        return out;
    }
    // The values and edit kinds of a Wiegand port's layout rows, as "26 None".
    static Strings Layout(TlvFeaturePage* page, int port) {
        // Each entry gets " ro" when its row's edit kind is None, otherwise " rw"; port picks the
        // nth row of each caption.
        Strings out;
        for (const char* caption : {"Data Length", "Site Position", "Site Length", "Badge Position", "Badge Length",
                                    "Even Parity Position", "Odd Parity Position"})
            out.push_back(Shown(page, caption, port) + (KindOf(page, caption, port) == EditKind::None ? " ro" : " rw"));
        return out;
    }
};

// --- SSI

TEST_F(SsiWiegandPagesTest, SsiPaneShowsTheFiguresAfterTheirValuesAndValuesOutsideTheLists) {
    host->SetSelectedModule(kSsiSlot);
    auto* pane = Pane<TlvDlgConfigureSSIModules>();
    EXPECT_EQ("Module 3 is an SSI Module", pane->KindText().toStdString());
    // 29 characters cover the fixed prefix of the status text.
    EXPECT_EQ("SSI Module area last read at ", Status().substr(0, 29));
    // The figures follow the values: 20000 / 100 gives 200.0 kHz, and 4 cycles at 200 kHz give
    // 20.0 usec. The Error Bit Level value 2 is not among the choices, so it is shown as "Out of
    // range - 2". Port 1's zero divider and delay get no figure.
    const std::tuple<const char*, int, const char*> shown[] = {
        {"Data Frame Length", 0, "25"},
        {"Clock Divider", 0, "100   >> 200.0 kHz <<"},
        {"Data Delay, Clock Cycles", 0, "4   >> 20.0 usec <<"},
        {"Data Bits in the Data Frame", 0, "24   >> 24 Max. <<"},
        {"Error Bit Level", 0, "Out of range - 2"},
        {"Data Encoding", 0, "Gray"},
        {"Enable Scanning", 0, "Enabled"},
        {"Clock Divider", 1, "0"},
        {"Data Delay, Clock Cycles", 1, "0"},
        {"Data Bits in the Data Frame", 1, "12   >> 24 Max. <<"},
        {"Error Bit Level", 1, "High Bit Indicates Error"},
    };
    for (const auto& [caption, nth, value] : shown) EXPECT_EQ(value, Shown(pane, caption, nth)) << caption << " " << nth;
    // Port 0's divider is at kSsi + 4; port 1's Enable Scanning is at kSsi + 0x60.
    EXPECT_EQ("0xFFFF F03A 1304", Address(pane, "Clock Divider").toStdString());
    EXPECT_EQ("0xFFFF F03A 1360", Address(pane, "Enable Scanning", 1).toStdString());
    EXPECT_EQ(EditKind::Text, KindOf(pane, "Clock Divider"));
    EXPECT_EQ(EditKind::Choice, KindOf(pane, "Error Bit Level"));

    // Slot 4 holds no module: read-only rows, Apply disabled.
    ChoosePane(pane, 4);
    // Slot 4 holds no module.
    EXPECT_EQ("Module 4 is NOT an SSI Module", pane->KindText().toStdString());
    EXPECT_EQ(EditKind::None, KindOf(pane, "Clock Divider"));
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
}

TEST_F(SsiWiegandPagesTest, SsiEditsRewriteOnlyTheirOwnRowAndApplyWritesTheClampedBitsAndUntouchedValuesAsRead) {
    host->SetSelectedModule(kSsiSlot);
    auto* pane = Pane<TlvDlgConfigureSSIModules>();
    // The editor opens on the number; the figure comes back at once.
    Type(pane, "Data Bits in the Data Frame", "30");
    EXPECT_EQ("24   >> 24 Max. <<", Shown(pane, "Data Bits in the Data Frame"));
    // -1 is shown as 24 as well.
    Type(pane, "Data Bits in the Data Frame", "-1", 1);
    EXPECT_EQ("24   >> 24 Max. <<", Shown(pane, "Data Bits in the Data Frame", 1));
    Type(pane, "Clock Divider", "50");
    // 20000 / 50 = 400.0 kHz.
    EXPECT_EQ("50   >> 400.0 kHz <<", Shown(pane, "Clock Divider"));
    // The delay row keeps the figure it had with divider 100 until the area is shown again.
    EXPECT_EQ("4   >> 20.0 usec <<", Shown(pane, "Data Delay, Clock Cycles"));  // until shown again
    Type(pane, "Clock Divider", "8", 1);
    // 20000 / 8 = 2500.0 kHz; port 1's zero delay still gets no figure.
    EXPECT_EQ("8   >> 2500.0 kHz <<", Shown(pane, "Clock Divider", 1));
    EXPECT_EQ("0", Shown(pane, "Data Delay, Clock Cycles", 1));

    ApplyPane(pane);
    Strings writes;
    for (std::uint32_t port = 0; port < 2; ++port)
        for (std::uint32_t q = 0; q < 9; ++q) writes.push_back(W(kSsi + 0x40 * port + 4 * q, 4));
    EXPECT_EQ(writes, Writes());
    // Both ports' data bits, at + 0x10 in each port, hold the clamped 24.
    EXPECT_EQ(24u, device.GetQuadlet(kSsi + 0x10));
    EXPECT_EQ(24u, device.GetQuadlet(kSsi + 0x50));
    EXPECT_EQ(50u, device.GetQuadlet(kSsi + 0x04));
    EXPECT_EQ(2u, device.GetQuadlet(kSsi + 0x18));  // "Out of range - 2" left alone
    EXPECT_EQ("SSI Module area last written and read at ", Status().substr(0, 41));
    // After the read-back the delay figure uses the new divider: 4 cycles at 400 kHz give 10.0
    // usec.
    EXPECT_EQ("4   >> 10.0 usec <<", Shown(pane, "Data Delay, Clock Cycles"));
}

TEST_F(SsiWiegandPagesTest, SsiPaneOnAPartlyAnsweredAreaLeavesRowsOutAndAnEditTouchesNoOtherRow) {
    device.SetReadRcode(kSsi + 0x04, kSsi + 0x0B, devsim::kRcodeUnsupportedArea);  // port 0 divider and delay
    host->SetSelectedModule(kSsiSlot);
    auto* pane = Pane<TlvDlgConfigureSSIModules>();
    // With port 0's divider left out, the only Clock Divider row is port 1's.
    const int divider = RowOf(pane, "Clock Divider");  // port 1's
    // Two rows below the PORT 1 heading.
    EXPECT_EQ(RowOf(pane, "PORT 1") + 2, divider);
    // Port 1's delay is now the only delay row, so it is nth 0 and there is no nth 1.
    EXPECT_EQ(-1, RowOf(pane, "Data Delay, Clock Cycles", 1));
    // Snapshot of every row's value; each edit below may change only its own row.
    Strings before = Values(pane);
    // 99 is clamped to 24.
    Type(pane, "Data Bits in the Data Frame", "99");
    const int row = RowOf(pane, "Data Bits in the Data Frame");
    before[static_cast<std::size_t>(row)] = "24   >> 24 Max. <<";
    EXPECT_EQ(before, Values(pane));
    Type(pane, "Clock Divider", "40");
    // 20000 / 40 = 500.0 kHz; the delay row is not touched.
    before[static_cast<std::size_t>(divider)] = "40   >> 500.0 kHz <<";
    EXPECT_EQ(before, Values(pane));
}

TEST_F(SsiWiegandPagesTest, SsiConfigurationShowsZerosWithoutFiguresAndStoresTheClampedBits) {
    auto page = Configuration<TlvDlgConfigureSSIModules>();
    // Nothing is stored for slot 2, so its rows show the defaults.
    Switch(page.get(), 2);
    const std::pair<const char*, const char*> shown[] = {{"Clock Divider", "0"},
                                                         {"Data Delay, Clock Cycles", "0"},
                                                         {"Data Bits in the Data Frame", "0   >> 24 Max. <<"},
                                                         {"Error Bit Level", "High Bit Indicates Error"},
                                                         {"Data Encoding", "Binary"},
                                                         {"Enable Scanning", "Disabled"}};
    // A zero shows no figure, except Data Bits, which keeps its max figure.
    for (const auto& [caption, value] : shown) EXPECT_EQ(value, Shown(page.get(), caption)) << caption;
    EXPECT_EQ(-1, RowOf(page.get(), "Module Type"));
    // Slot 2's divider: 0xF03A1000 + 2 * 256 + 4.
    EXPECT_EQ("0xFFFF F03A 1204", Address(page.get(), "Clock Divider").toStdString());

    Type(page.get(), "Clock Divider", "100");
    Type(page.get(), "Data Delay, Clock Cycles", "4");
    // In configuration the delay figure uses the divider just typed: 4 cycles at 200 kHz.
    EXPECT_EQ("4   >> 20.0 usec <<", Shown(page.get(), "Data Delay, Clock Cycles"));
    Type(page.get(), "Data Bits in the Data Frame", "30");
    Used(page.get(), TlvDlgConfigureSSIModules::kUsedId)->setChecked(true);
    // With Used checked, no question is asked.
    Ok(page.get(), {});
    EXPECT_TRUE(ui.shown.empty());
    const auto stored = App().Store().Objects<TlvSSIModule>().OfUnit(unitId);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(2, stored[0]->GetIndex());
    // The typed 30 is stored clamped to 24.
    EXPECT_EQ(24, stored[0]->GetArea().ports[0].dataBitsInFrame.value);
    EXPECT_EQ(100, stored[0]->GetArea().ports[0].clockDivider.value);
}

TEST(SsiModuleRows, FiguresAndTheDataBitsClamp) {
    // 20000 / 100 = 200.0 kHz.
    EXPECT_EQ("   >> 200.0 kHz <<", moduleslot::SsiClockFrequencyFigure(100));
    // A divider of 0 gives no figure.
    EXPECT_EQ("", moduleslot::SsiClockFrequencyFigure(0));
    // 0xFFFFFFFF is taken as 4294967295, and 20000 divided by it rounds to 0.0.
    EXPECT_EQ("   >> 0.0 kHz <<", moduleslot::SsiClockFrequencyFigure(0xFFFFFFFF));  // the quadlet unsigned
    // 4 cycles * 100 / 20 = 20.0 usec.
    EXPECT_EQ("   >> 20.0 usec <<", moduleslot::SsiDelayTimeFigure(4, 100));
    // A zero delay or a zero divider gives no figure.
    EXPECT_EQ("", moduleslot::SsiDelayTimeFigure(0, 100));
    EXPECT_EQ("", moduleslot::SsiDelayTimeFigure(4, 0));

    const feature::FeatureRowTable rows = moduleslot::SsiModuleRows(true);
    CMM_SSIModule area(1);
    const auto shown = rows.BuildRows(area, {1, 1}, true);
    // Walks to the first Data Bits row, port 0's, in the built rows.
    std::size_t bits = 0;
    while (feature::TrimmedCaption(shown[bits].caption) != "Data Bits in the Data Frame") ++bits;
    // 30 and -1 both give 24, 0 is kept, and a trailing figure is ignored, so "7   >> 24 Max. <<"
    // gives 7.
    const std::pair<const char*, std::int32_t> cases[] = {{"30", 24},   {"24", 24}, {"0", 0},
                                                          {"-1", 24},   {"7   >> 24 Max. <<", 7}};
    for (const auto& [text, expected] : cases) {
        // Reset to 5 before each case, so every case proves that GatherValues wrote the value.
        area.ports[0].dataBitsInFrame.value = 5;
        // The cells are given as (row index, text) pairs.
        EXPECT_TRUE(rows.GatherValues(shown, {{bits, text}}, area).ok) << text;
        EXPECT_EQ(expected, area.ports[0].dataBitsInFrame.value) << text;
    }
    const auto refused = rows.GatherValues(shown, {{bits, "x"}}, area);
    EXPECT_FALSE(refused.ok);
    // The refusal names the caption of the row it refused.
    EXPECT_EQ("Data Bits in the Data Frame", refused.caption);
}

// --- Wiegand

TEST_F(SsiWiegandPagesTest, WiegandPaneShowsItsInformationAndEditsOnlyTheCustomPortsLayout) {
    host->SetSelectedModule(kWiegandSlot);
    auto* pane = Pane<TlvDlgConfigureWiegandModules>();
    EXPECT_EQ("Module 5 is a Wiegand Module", pane->KindText().toStdString());
    // 33 characters cover the fixed prefix of the status text.
    EXPECT_EQ("Wiegand Module area last read at ", Status().substr(0, 33));
    EXPECT_EQ("0", Shown(pane, "Module Subtype"));
    EXPECT_EQ("0xFFFF F03A 8551", Address(pane, "Module Subtype").toStdString());
    EXPECT_EQ("2022-05-17", Shown(pane, "Hardware Revision Date"));
    EXPECT_EQ("26", Shown(pane, "Format"));
    EXPECT_EQ("Yes", Shown(pane, "Parity Check"));
    // Port A uses the preset format 26, so all its layout rows are read-only.
    EXPECT_EQ((Strings{"26 ro", "2 ro", "8 ro", "10 ro", "16 ro", "1 ro", "26 ro"}), Layout(pane, 0));
    // The device's custom format on port B.
    EXPECT_EQ("C", Shown(pane, "Format", 1));
    EXPECT_EQ("0xFFFF F03A 88C4", Address(pane, "Format", 1).toStdString());
    // The custom format makes the five position and length rows editable; the parity positions
    // stay read-only.
    EXPECT_EQ((Strings{"48 rw", "2 rw", "16 rw", "18 rw", "30 rw", "0 ro", "0 ro"}), Layout(pane, 1));
    EXPECT_EQ("No", Shown(pane, "Parity Check", 1));

    // Slot 6 holds a CAN module.
    ChoosePane(pane, 6);
    // Slot 6 holds the CAN module.
    EXPECT_EQ("Module 6 is NOT a Wiegand Module", pane->KindText().toStdString());
    EXPECT_EQ(EditKind::None, KindOf(pane, "Format"));
    EXPECT_EQ(EditKind::None, KindOf(pane, "Port Number"));
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
}

TEST_F(SsiWiegandPagesTest, WiegandFormatsBringTheirPresetsAndApplyWritesTheSevenWordsOfEachPort) {
    host->SetSelectedModule(kWiegandSlot);
    auto* pane = Pane<TlvDlgConfigureWiegandModules>();
    // Picking N loads its preset layout, read-only.
    Pick(pane, "Format", "N");
    EXPECT_EQ((Strings{"37 ro", "9 ro", "9 ro", "18 ro", "19 ro", "0 ro", "0 ro"}), Layout(pane, 0));
    EXPECT_EQ("Yes", Shown(pane, "Parity Check"));  // never changed by a preset
    Pick(pane, "Format", "C");
    EXPECT_EQ("C", Shown(pane, "Format"));
    // Picking C keeps the values in place but makes them editable.
    EXPECT_EQ((Strings{"37 rw", "9 rw", "9 rw", "18 rw", "19 rw", "0 ro", "0 ro"}), Layout(pane, 0));
    Type(pane, "Site Length", "10");
    // Picking port B's format rebuilds its rows, and port A's typed edit survives the rebuild.
    Pick(pane, "Format", "26", 1);
    EXPECT_EQ((Strings{"26 ro", "2 ro", "8 ro", "10 ro", "16 ro", "1 ro", "26 ro"}), Layout(pane, 1));
    EXPECT_EQ("10", Shown(pane, "Site Length"));  // port A's edit kept through the rebuild

    ApplyPane(pane);
    Strings writes;
    for (std::uint32_t port = 0; port < 2; ++port)
        for (std::uint32_t q = 0; q < 7; ++q) writes.push_back(W(kWiegand + 0x40 * port + 4 * q, 4));
    EXPECT_EQ(writes, Writes());
    // Port A: port number, then format 67 (the code of 'C'), then data length, site position, the
    // edited site length 10, badge position and badge length.
    const std::uint32_t expectedA[] = {22510, 67, 37, 9, 10, 18, 19};
    // Port B's format 26 is stored as the number 26, followed by the layout of the 26 preset.
    const std::uint32_t expectedB[] = {23001, 26, 26, 2, 8, 10, 16};
    for (std::uint32_t q = 0; q < 7; ++q) {
        EXPECT_EQ(expectedA[q], device.GetQuadlet(kWiegand + 4 * q)) << q;
        EXPECT_EQ(expectedB[q], device.GetQuadlet(kWiegand + 0x40 + 4 * q)) << q;
    }
    EXPECT_EQ(0u, device.GetQuadlet(kWiegand + 0x60));  // port B's even parity position, never written
    // 45 characters cover the fixed prefix of the status text.
    EXPECT_EQ("Wiegand Module area last written and read at ", Status().substr(0, 45));
}

TEST_F(SsiWiegandPagesTest, WiegandPaneOnAModulePastTheLastSlotOpensSlotZeroAndKeepsTheSelection) {
    host->SetSelectedModule(20);
    auto* pane = Pane<TlvDlgConfigureWiegandModules>();
    EXPECT_EQ(0, pane->CurrentNumber());
    // The Wiegand pane opens slot 0 but leaves the host's selection at 20, unlike the CAN pane.
    EXPECT_EQ(20, host->GetSelectedModule());
    EXPECT_EQ("Module 0 is NOT a Wiegand Module", pane->KindText().toStdString());
}

TEST_F(SsiWiegandPagesTest, WiegandConfigurationKeepsEachModulesEditsAndAsksAboutTheUnusedOnes) {
    auto page = Configuration<TlvDlgConfigureWiegandModules>();
    EXPECT_NE(nullptr, FindControl(page.get(), TlvSelkinDialog::kHelpButtonId));
    EXPECT_EQ(1501u, page->GetHelpContextId());
    // Configuration mode has no device reading, so the revision date shows N/A.
    EXPECT_EQ("N/A", Shown(page.get(), "Hardware Revision Date"));
    EXPECT_EQ("O", Shown(page.get(), "Format"));
    EXPECT_EQ("22501", Shown(page.get(), "Port Number", 1));
    EXPECT_EQ("No", Shown(page.get(), "Parity Check", 1));
    // The second port's layout matches the N preset seen in the pane test, and it is read-only.
    EXPECT_EQ((Strings{"37 ro", "9 ro", "9 ro", "18 ro", "19 ro", "0 ro", "0 ro"}), Layout(page.get(), 1));

    Switch(page.get(), 2);
    Pick(page.get(), "Format", "C");
    Type(page.get(), "Data Length", "50");
    Switch(page.get(), 7);
    // Switching away and back keeps slot 2's format and typed length.
    Switch(page.get(), 2);
    EXPECT_EQ("C", Shown(page.get(), "Format"));
    EXPECT_EQ("50 rw", Layout(page.get(), 0)[0]);

    // Slot 2 is modified but unused; answering No keeps the dialog open.
    Ok(page.get(), {platform::Answer::No});
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ(Question("Wiegand Modules", "(2)"), ui.shown[0].text);
    EXPECT_TRUE(page->isVisible());
    // Yes closes the dialog; slot 2 is unused, so nothing is stored.
    Ok(page.get(), {platform::Answer::Yes});
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(App().Store().Objects<TlvWiegandModule>().OfUnit(unitId).empty());
}

TEST_F(SsiWiegandPagesTest, WiegandKeepsAFormatOutsideTheListAndTheRegistryOpensBothPages) {
    // Sets port B's format quadlet to 50, a value that is not in the format list.
    device.SetQuadlet(kWiegand + 0x44, 50);
    host->SetSelectedModule(kWiegandSlot);
    auto* pane = Pane<TlvDlgConfigureWiegandModules>();
    EXPECT_EQ("50", Shown(pane, "Format", 1));
    // The raw value is shown, and the layout stays read-only with the device's 48.
    EXPECT_EQ("48 ro", Layout(pane, 1)[0]);
    Type(pane, "Port Number", "23005", 1);
    ApplyPane(pane);
    // The format quadlet is written back unchanged.
    EXPECT_EQ(50u, device.GetQuadlet(kWiegand + 0x44));
    // Port B's port number is the first quadlet of its port record, kWiegand + 0x40.
    EXPECT_EQ(23005u, device.GetQuadlet(kWiegand + 0x40));

    RegisterModuleSlotDialogs(App());
    // One factory for each of the two template ids.
    for (int templateId : {9401, 6901}) EXPECT_TRUE(App().Dialogs().HasFactory(templateId)) << templateId;
}

}  // namespace
