// The serial module, PPP and PPP status panes in the Inspect window against the device
// simulator: the rows each module kind and each answer brings, the module position the pane
// opens on and hands on, the exact writes of Apply (values the user did not touch going back as
// read), the PPP passwords, and the status report with its command group.

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <map>
#include <variant>

#include "controls/TlvHorizontalListControl.h"
#include "inspect/FeaturePanesRegistration.h"
#include "controls/WarningBeep.h"
#include "inspect/TlvDlgInspectPPP.h"
#include "inspect/TlvDlgInspectPPPStatus.h"
#include "inspect/TlvDlgInspectSerialModule.h"
#include "inspect/engine/PppStatusReport.h"
#include "model/PppSettings.h"
#include "platform/HostResolver.h"
#include "memmap/areas/CMM_SerialModule.h"
#include "model/SerialPortSettings.h"
#include "sim/FeaturePanePresets.h"
#include "support/FeatureRowAccess.h"
#include "support/ListCellInput.h"
#include "support/RecordingClock.h"
#include "tests/inspect/InspectPaneFixture.h"

namespace {

using devsim::FeaturePanePresets;
using devsim::LoggedRequest;
using devsim::RequestKind;

// The area commands that open the serial module, PPP and PPP status panes.
constexpr int kSerialModules = 41317;
constexpr int kPpp = 41318;
constexpr int kPppStatus = 41346;

// Each module takes 32 bytes and each port 16 bytes in these blocks: module 4 port 1 starts at
// 0xF03A8000 + 128 + 16 = 0xF03A8090, and its EOM list at 0xF03A8290.
constexpr std::uint32_t PortRecord(std::uint32_t module, std::uint32_t port) { return 0xF03A8000 + 32 * module + 0x10 * port; }
constexpr std::uint32_t EomBlock(std::uint32_t module, std::uint32_t port) { return 0xF03A8200 + 32 * module + 0x10 * port; }

class ModulePppPanesTest : public inspecttest::InspectPaneFixture {
protected:
    void SetUp() override {
        InspectPaneFixture::SetUp();
        // Registers the feature panes, so the area commands below open the real panes that Open
        // casts to.
        RegisterFeaturePanes(App());
    }
    // Opens the window, sets its selected module, runs the area command and waits for the read.
    template <class Pane>
    Pane* Open(int command, int selectedModule = 0) {
        window = OpenWindow(false);
        // The selected module is set before the command, so the pane opens on that position.
        window->SetSelectedModule(selectedModule);
        window->OnCommand(command);
        // Lets the pane's opening read finish before the test looks at its rows.
        WaitForJob();
        auto* pane = dynamic_cast<Pane*>(window->CurrentPane());
        EXPECT_NE(nullptr, pane);
        // Feature pages are given the fixture's recording clock in place of their own.
        if (auto* page = dynamic_cast<TlvFeaturePage*>(pane)) page->SetClock(&clock);
        return pane;
    }
    void Choose(TlvFeaturePage* page, int number) {
        // The log is cleared first, so later Read and Written checks see only the requests of this
        // choice.
        device.ClearLog();
        // The item is found by its data, the module number, not by its row.
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(number));
        WaitForJob();
    }
    void Apply(TlvFeaturePage* page) {
        device.ClearLog();
        page->OnApply();
        WaitForJob();
    }
    // nth picks among rows that share a caption, e.g. port A's and port B's "Baud Rate" as 0 and
    // 1.
    static QString Value(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        return testsupport::RowValue(page, caption, nth);
    }
    static QString Address(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        return testsupport::RowAddress(page, caption, nth);
    }
    // Ports A and B repeat their captions.
    static int RowOf(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        return testsupport::NthRowOf(page, caption, nth);
    }
    static int Count(TlvFeaturePage* page, const std::string& caption) {
        // Asks for the nth row with the caption until none is found (a negative row), counting
        // from 0.
        int n = 0;
        while (RowOf(page, caption, n) >= 0) ++n;
        return n;
    }
    static void Type(TlvFeaturePage* page, int row, const QString& text) { testsupport::TypeInCell(page->List(), row, text); }
    static void Pick(TlvFeaturePage* page, int row, const QString& text) { testsupport::PickInCell(page->List(), row, text); }
    // The bytes a write put at address (from the write that covered it).
    std::vector<std::uint8_t> Written(std::uint32_t address, std::size_t n) const {
        // Returns the bytes of the first logged write whose span covers all n bytes. A 16-byte
        // write at 0xF03A8080 serves Written(0xF03A8088, 1) from its ninth byte. An empty result
        // means no write covered the range.
        for (const LoggedRequest& r : device.Log()) {
            if (r.kind != RequestKind::Write || address < r.address || address + n > r.address + r.data.size()) continue;
            const auto from = r.data.begin() + (address - r.address);
            return {from, from + static_cast<std::ptrdiff_t>(n)};
        }
        return {};
    }
    bool Read(std::uint32_t address) const {
        for (const LoggedRequest& r : device.Log())
            if (r.kind == RequestKind::Read && address >= r.address && address < r.address + std::max<std::uint32_t>(r.length, 1))
                return true;
        return false;
    }

    testsupport::RecordingClock clock;
};

using Bytes = std::vector<std::uint8_t>;

// --- serial modules ------------------------------------------------------------------------

TEST_F(ModulePppPanesTest, SerialModuleRowsFollowTheModuleKind) {
    FeaturePanePresets::SerialModules(device);
    // Opening on module 3 selects 3 in the combo, which offers 16 positions, 0 to 15.
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 3);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("3"), pane->NumberCombo()->currentText());
    EXPECT_EQ(16, pane->NumberCombo()->count());

    struct Case {
        int module;
        const char* type;
        const char* subtype;
        int modeRows;
        int flowRows;
        const char* mode;
    } const cases[] = {
        {3, "RS485 (0xF1)", "2 (Revision B)", 1, 0, "4-Wire"},
        {0, "RS232 (0xF0)", "1 (Revision A)", 0, 2, ""},
        {2, "RS485 (0xF1)", "0", 0, 0, ""},
        {4, "QM-133 (0xF3)", "0", 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Module 3 is already shown by Open; the other modules are chosen, which reads them.
        if (c.module != 3) Choose(pane, c.module);
        SCOPED_TRACE(c.module);
        EXPECT_EQ(QStringLiteral("Module %1 is a Serial Module").arg(c.module), pane->KindText());
        EXPECT_EQ(QString::fromLatin1(c.type), Value(pane, "Module Type"));
        EXPECT_EQ(QString::fromLatin1(c.subtype), Value(pane, "Module Subtype"));
        // The subtype byte sits at 0xF03A7F01 + 16 per module, e.g. 0xF03A7F31 for module 3.
        EXPECT_EQ(feature::AddressText(0xF03A7F01 + 16 * c.module), Address(pane, "Module Subtype").toStdString());
        EXPECT_EQ(c.modeRows, Count(pane, "Mode of Operation"));
        EXPECT_EQ(c.flowRows, Count(pane, "Hardware Flow Control?"));
        if (c.modeRows) {
            EXPECT_EQ(QString::fromLatin1(c.mode), Value(pane, "Mode of Operation"));
            // Only module 3, the RS485 Revision B, has a mode row; its byte sits at 0xF03A8400 +
            // module.
            EXPECT_EQ(feature::AddressText(0xF03A8400 + c.module), Address(pane, "Mode of Operation").toStdString());
        }
        EXPECT_EQ(2, Count(pane, "EOM Character List"));
        EXPECT_EQ(QStringLiteral("0x 0D0A0000"), Value(pane, "EOM Character List", 1));
        // Port B's number is 22501 + 2 × module, e.g. 22507 on module 3, the same as
        // DefaultTcpPort(3, 1) in the settings test.
        EXPECT_EQ(QString::number(22501 + 2 * c.module), Value(pane, "Port Number", 1));
        EXPECT_EQ(QStringLiteral("19200"), Value(pane, "Baud Rate", 1));
        EXPECT_EQ(QStringLiteral("2"), Value(pane, "Stop Bits", 1));
        EXPECT_TRUE(pane->ApplyButton()->isEnabled());
    }
    // After the loop module 4 is shown, and its revision date is checked.
    EXPECT_EQ(QStringLiteral("2019-07-08"), Value(pane, "Hardware Revision Date"));
}

TEST_F(ModulePppPanesTest, SerialModuleInformationShowsNotAvailableForZero) {
    FeaturePanePresets::SerialModules(device);
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 1);
    ASSERT_NE(nullptr, pane);
    // Information fields holding zero show N/A, while the non-zero firmware version shows its
    // value.
    EXPECT_EQ(QStringLiteral("N/A"), Value(pane, "Hardware Revision Date"));
    EXPECT_EQ(QStringLiteral("N/A"), Value(pane, "Loader Version"));
    EXPECT_NE(QStringLiteral("N/A"), Value(pane, "Firmware Version"));
    // Addresses show as 0xFFFF followed by the 32-bit address in groups of four hex digits.
    EXPECT_EQ(QStringLiteral("0xFFFF F03A 7F12"), Address(pane, "Hardware Revision Date"));
    EXPECT_EQ(QStringLiteral("0xFFFF F03A 7F16"), Address(pane, "Loader Version"));
    EXPECT_EQ(QStringLiteral("0xFFFF F03A 7F1A"), Address(pane, "Firmware Version"));
    // The module type of module 1 comes from 0xF0C00100, i.e. 0xF0C00000 + 256 × module, the block
    // the switching test checks as read.
    EXPECT_EQ(QStringLiteral("0xFFFF F0C0 0100"), Address(pane, "Module Type"));
}

TEST_F(ModulePppPanesTest, AModulePositionWithoutASerialModuleIsReadOnly) {
    FeaturePanePresets::SerialModules(device);
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 5);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("Module 5 is NOT a Serial Module"), pane->KindText());
    EXPECT_EQ(QStringLiteral("CAN2B (0xFC)"), Value(pane, "Module Type"));
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
    EXPECT_TRUE(pane->List()->isEnabled());
    // Every row has edit kind 0, so no cell can be edited, though the list itself stays enabled.
    for (int r = 0; r < pane->List()->rowCount(); ++r) EXPECT_EQ(0, pane->List()->GetRowEditKind(r)) << r;
    // A failed write leaves nothing to retry on a position that cannot be written either.
    Choose(pane, 2);
    // Apply follows the position: module 2 enables it, and module 5 disables it again.
    EXPECT_TRUE(pane->ApplyButton()->isEnabled());
    Choose(pane, 5);
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
}

TEST_F(ModulePppPanesTest, SwitchingModulesReadsTheNewOneAndHandsItOn) {
    FeaturePanePresets::SerialModules(device);
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 2);
    ASSERT_NE(nullptr, pane);
    // The typed port number is held in the pane only; nothing is written.
    Type(pane, RowOf(pane, "Port Number"), QStringLiteral("3000"));
    EXPECT_EQ(QStringLiteral("3000"), Value(pane, "Port Number"));

    Choose(pane, 5);
    EXPECT_EQ(5, window->GetSelectedModule());
    // Choosing 5 reads only module 5's block at 0xF0C00000 + 256 × 5 and stores 5 as the window's
    // selected module.
    EXPECT_TRUE(Read(0xF0C00000 + 256 * 5));
    EXPECT_FALSE(Read(0xF0C00000 + 256 * 2));
    EXPECT_EQ(QStringLiteral("Module 5 is NOT a Serial Module"), pane->KindText());

    // Back on 2 the device's values come again: edits not applied are lost.
    Choose(pane, 2);
    EXPECT_EQ(2, window->GetSelectedModule());
    EXPECT_TRUE(Read(0xF0C00000 + 256 * 2));
    // 22504 is the device's value for module 2 port A (22500 + 2 × 2), so the typed 3000 is gone.
    EXPECT_EQ(QStringLiteral("22504"), Value(pane, "Port Number"));
    const auto log = device.Log();
    // No write was sent across either choice.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const LoggedRequest& r) { return r.kind == RequestKind::Write; }));
}

TEST_F(ModulePppPanesTest, ASelectedModulePastTheLastOpensPositionZero) {
    FeaturePanePresets::SerialModules(device);
    // 20 lies past the last position, 15, so the pane shows module 0 while the stored selection
    // stays 20.
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 20);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("0"), pane->NumberCombo()->currentText());
    EXPECT_EQ(QStringLiteral("Module 0 is a Serial Module"), pane->KindText());
    EXPECT_EQ(20, window->GetSelectedModule());  // opening does not store it back
}

TEST_F(ModulePppPanesTest, ApplyWritesTheEditedEomAndLeavesUntouchedValuesAsRead) {
    FeaturePanePresets::SerialModules(device);
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 4);
    ASSERT_NE(nullptr, pane);
    // Module 4 keeps a parity byte of 0 on port A: shown "Odd", written back as 0.
    EXPECT_EQ(QStringLiteral("Odd"), Value(pane, "Parity"));
    // The EOM text may be typed without the "0x " prefix; the cell shows it with the prefix.
    Type(pane, RowOf(pane, "EOM Character List"), QStringLiteral("03000000"));
    EXPECT_EQ(QStringLiteral("0x 03000000"), Value(pane, "EOM Character List"));
    // nth 1 is port B's Baud Rate.
    Pick(pane, RowOf(pane, "Baud Rate", 1), QStringLiteral("38400"));
    const int rowsBefore = pane->List()->rowCount();
    Apply(pane);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Serial Module area last written and read at "))) << Status().toStdString();
    // Port A gets the typed EOM, and port B's untouched list goes back as read, 0D 0A 00 00.
    EXPECT_EQ((Bytes{0x03, 0x00, 0x00, 0x00}), Written(EomBlock(4, 0), 4));
    EXPECT_EQ((Bytes{0x0D, 0x0A, 0x00, 0x00}), Written(EomBlock(4, 1), 4));
    // The parity byte at offset 8 of port A's record goes back as the 0 that was read, not as a
    // code for "Odd".
    EXPECT_EQ((Bytes{0x00}), Written(PortRecord(4, 0) + 8, 1));
    // 38400 is 0x9600, written big-endian as 00 00 96 00 at offset 4 of port B's record.
    EXPECT_EQ((Bytes{0x00, 0x00, 0x96, 0x00}), Written(PortRecord(4, 1) + 4, 4));  // 38400
    // Port A's untouched port number 22508 (0x57EC, 22500 + 2 × 4) also goes back as read.
    EXPECT_EQ((Bytes{0x00, 0x00, 0x57, 0xEC}), Written(PortRecord(4, 0), 4));      // 22508
    // The read after the write keeps the same rows and shows the written values, with no edits
    // pending.
    EXPECT_EQ(rowsBefore, pane->List()->rowCount());
    EXPECT_EQ(QStringLiteral("38400"), Value(pane, "Baud Rate", 1));
    EXPECT_EQ(QStringLiteral("0x 03000000"), Value(pane, "EOM Character List"));
    EXPECT_FALSE(pane->HasPendingEdits());
}

TEST_F(ModulePppPanesTest, AModuleThatDoesNotAnswerItsEomListsShowsNoEomRows) {
    FeaturePanePresets::SerialModules(device);
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 6);
    ASSERT_NE(nullptr, pane);
    // Module 6's EOM lists fail to read, so their rows are missing, while the other per-port rows
    // are still there for both ports.
    EXPECT_EQ(0, Count(pane, "EOM Character List"));
    EXPECT_EQ(2, Count(pane, "Power-up Test Message?"));
    Apply(pane);
    // The lists were never read: the device keeps its own, and the status says they were left out.
    EXPECT_TRUE(Written(EomBlock(6, 0), 4).empty());
    // The status adds a note listing what was left out of the write.
    EXPECT_NE(std::string::npos, Status().toStdString().find("; not read, so not written: ")) << Status().toStdString();
}

TEST(SerialPortSettings, EomTextsAndTheirParse) {
    struct Case {
        const char* text;
        bool ok;
        Bytes bytes;
    } const cases[] = {
        {"0x 03000000", true, {0x03, 0, 0, 0}}, {"0D0A0000", true, {0x0D, 0x0A, 0, 0}},
        {" 0x ff00aB01 ", true, {0xFF, 0x00, 0xAB, 0x01}}, {"0x 0D0A00", false, {}},
        {"0x 0D0A00000", false, {}}, {"0x 0D0A00G0", false, {}}, {"", false, {}},
    };
    // Valid texts are exactly eight hex digits after an optional "0x " prefix, with surrounding
    // blanks and mixed case allowed; 6 or 9 digits, a non-hex letter or an empty text fail. On
    // failure eom keeps its 9s, so a parse writes nothing unless the whole text is good.
    for (const Case& c : cases) {
        std::array<std::uint8_t, 4> eom{9, 9, 9, 9};
        EXPECT_EQ(c.ok, serial_port::ParseEom(c.text, eom)) << c.text;
        if (c.ok) EXPECT_EQ(c.bytes, Bytes(eom.begin(), eom.end())) << c.text;
        else EXPECT_EQ((Bytes{9, 9, 9, 9}), Bytes(eom.begin(), eom.end())) << c.text;
    }
    EXPECT_EQ("0x 0D0A0000", serial_port::EomText(serial_port::kDefaultEom));
    // 22500 + 2 × module + port: 22500 for module 0 port 0, and 22507 for module 3 port 1.
    EXPECT_EQ(22500, serial_port::DefaultTcpPort(0, 0));
    EXPECT_EQ(22507, serial_port::DefaultTcpPort(3, 1));
}


// --- PPP --------------------------------------------------------------------------------------

class NoNames : public platform::HostResolver {
public:
    // A lookup that never succeeds, so any host name typed into the pane fails to resolve; Pause
    // does nothing.
    bool Lookup(const std::string&, std::vector<platform::ResolvedAddress>&) override { return false; }
    void Pause(std::uint32_t) override {}
};

TEST(PppSettingsTable, EverySettingIsTheAreaFieldAtItsAddress) {
    CMM_PPP area;
    std::map<const void*, MMFieldInfo> fields;
    // Fields are keyed by the address of their value, so each setting's member pointer can find
    // its field.
    for (const MMFieldInfo& f : area.DescribeFields()) fields[f.value] = f;
    int row = 0;
    for (const ppp_settings::Setting& s : ppp_settings::Settings()) {
        SCOPED_TRACE(s.caption);
        EXPECT_EQ(++row, s.row);
        // The member is a variant of member pointers; visiting it yields the address of that
        // member's value in this area.
        const void* value = std::visit([&area](auto member) -> const void* { return &(area.*member).value; }, s.member);
        const auto found = fields.find(value);
        ASSERT_NE(fields.end(), found);
        EXPECT_EQ(s.address, found->second.address);
        EXPECT_EQ(feature::TrimmedCaption(s.caption), found->second.label);
        // Login, password and text settings give the field's own width; all other settings give
        // eight times it, e.g. 32 for a 4-byte field.
        EXPECT_EQ(s.width, s.editor == ppp_settings::Editor::Login || s.editor == ppp_settings::Editor::Password ||
                                   s.editor == ppp_settings::Editor::Text
                               ? found->second.width
                               : found->second.width * 8);
        // A setting has a short address exactly when it has a used-address pointer.
        EXPECT_EQ(s.usedAddress != nullptr, s.shortAddress != 0);
        EXPECT_EQ(s.editor == ppp_settings::Editor::Choice, !s.choices.empty());
    }
    // 32 settings in all, numbered 1 to 32 in order.
    EXPECT_EQ(32, row);
}

TEST_F(ModulePppPanesTest, PppListsOnlyTheHeadingsUntilARead) {
    // All PPP reads from 0xF03E0000 to 0xF03EBFFF are refused, so the failed read leaves only the
    // three headings.
    device.SetReadRcode(0xF03E0000, 0xF03EBFFF, devsim::kRcodeUnsupportedArea);
    auto* pane = Open<TlvDlgInspectPPP>(kPpp);
    ASSERT_NE(nullptr, pane);
    ASSERT_EQ(3, pane->List()->rowCount());
    EXPECT_EQ(QStringLiteral("GENERAL PPP"), pane->List()->GetItemText(0, 1));
    EXPECT_EQ(QStringLiteral("INCOMING PPP"), pane->List()->GetItemText(1, 1));
    EXPECT_EQ(QStringLiteral("OUTGOING PPP"), pane->List()->GetItemText(2, 1));
    EXPECT_TRUE(Status().startsWith(QLatin1String("Error reading area: "))) << Status().toStdString();

    device.ClearRcodes();
    FeaturePanePresets::Ppp(device);
    pane->ReadFromDevice();
    WaitForJob();
    // Once reads are allowed again, a read adds the 32 setting rows below the 3 headings.
    EXPECT_EQ(3 + 32, pane->List()->rowCount());
    EXPECT_TRUE(Status().startsWith(QLatin1String("PPP area last read at "))) << Status().toStdString();
}

TEST_F(ModulePppPanesTest, OlderLoginFieldsAreShownAndWrittenInBothForms) {
    FeaturePanePresets::Ppp(device, FeaturePanePresets::PppLogins::Short);
    auto* pane = Open<TlvDlgInspectPPP>(kPpp);
    ASSERT_NE(nullptr, pane);
    // This device holds the short login and password forms at 0xF03E6050 and 0xF03E6060.
    EXPECT_EQ(QStringLiteral("0xFFFF F03E 6050"), Address(pane, "Login"));
    EXPECT_EQ(QStringLiteral("dialin"), Value(pane, "Login"));
    EXPECT_EQ(QStringLiteral("0xFFFF F03E 6060"), Address(pane, "Password"));
    EXPECT_EQ(QStringLiteral("********"), Value(pane, "Password"));
    EXPECT_EQ(QStringLiteral("0xFFFF F03E B010"), Address(pane, "Login", 1));
    // The login's parameter is 15 here and 63 with the long form, each one less than the 16- and
    // 64-byte texts read below.
    EXPECT_EQ(15, pane->ShownRows()[static_cast<std::size_t>(RowOf(pane, "Login"))].parameter);
    // Codes outside the lists are shown by the device's rule and go back as read.
    EXPECT_EQ(QStringLiteral("Even"), Value(pane, "Serial Port Parity"));
    EXPECT_EQ(QStringLiteral("Hardware"), Value(pane, "Serial Port Flow Control"));

    Type(pane, RowOf(pane, "Login"), QStringLiteral("operator"));
    Apply(pane);
    EXPECT_TRUE(Status().startsWith(QLatin1String("PPP area last written and read at "))) << Status().toStdString();
    // A login typed once is written to both the short form at 6050 and the long form at 6070.
    EXPECT_EQ("operator", device.GetText(0xF03E6050, 16));
    EXPECT_EQ("operator", device.GetText(0xF03E6070, 64));
    // Written takes the first write that covers the range, so the first two bytes of each copy are
    // checked.
    EXPECT_EQ((Bytes{'o', 'p'}), Written(0xF03E6050, 2));
    EXPECT_EQ((Bytes{'o', 'p'}), Written(0xF03E6070, 2));
    // The passwords were not touched: the device keeps them, and the long form it refused to
    // read is not written.
    EXPECT_EQ("in-secret", device.GetText(0xF03E6060, 16));
    EXPECT_EQ("", device.GetText(0xF03E60B0, 64));
    EXPECT_TRUE(Written(0xF03E60B0, 2).empty());
    EXPECT_EQ(1u, device.GetQuadlet(0xF03E000C));
    EXPECT_EQ(2u, device.GetQuadlet(0xF03E0060));
    // The quadlet at 0xF03E000C goes out big-endian as 00 00 00 01, the value that was read.
    EXPECT_EQ((Bytes{0, 0, 0, 1}), Written(0xF03E000C, 4));
    EXPECT_EQ(QStringLiteral("operator"), Value(pane, "Login"));
}

TEST_F(ModulePppPanesTest, APasswordLeftUntypedIsKeptAndAnEmptiedOneCleared) {
    FeaturePanePresets::Ppp(device, FeaturePanePresets::PppLogins::Long);
    auto* pane = Open<TlvDlgInspectPPP>(kPpp);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("0xFFFF F03E 60B0"), Address(pane, "Password"));
    EXPECT_EQ(QStringLiteral("0xFFFF F03E B0C8"), Address(pane, "Password", 1));
    EXPECT_EQ(63, pane->ShownRows()[static_cast<std::size_t>(RowOf(pane, "Login"))].parameter);
    // Opened and closed with nothing typed: nothing was entered, the held password stays.
    Type(pane, RowOf(pane, "Password"), QString());
    EXPECT_EQ(QStringLiteral("********"), Value(pane, "Password"));
    Apply(pane);
    EXPECT_EQ("in-secret", device.GetText(0xF03E60B0, 64));
    EXPECT_EQ("out-secret", device.GetText(0xF03EB0C8, 64));

    // Typed and erased: a clear, shown as an empty cell before Apply.
    QLineEdit* editor = testsupport::OpenLineEditor(pane->List(), RowOf(pane, "Password"));
    ASSERT_NE(nullptr, editor);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    testsupport::EndWithReturn(pane->List());
    // After typing and erasing, the cell is empty, not masked; the password's text is never put
    // into the cell.
    EXPECT_EQ(QString(), Value(pane, "Password"));  // the cell never holds the text
    Apply(pane);
    // Clearing writes empty text to both the long and the short password forms, while the second
    // password, at 0xF03EB0C8, is left alone.
    EXPECT_EQ("", device.GetText(0xF03E60B0, 64));
    EXPECT_EQ("", device.GetText(0xF03E6060, 16));
    EXPECT_EQ("out-secret", device.GetText(0xF03EB0C8, 64));
    EXPECT_EQ(QString(), Value(pane, "Password"));
    EXPECT_EQ(QStringLiteral("********"), Value(pane, "Password", 1));

    // nth 1 is the second password row, the one at 0xF03EB0C8.
    Type(pane, RowOf(pane, "Password", 1), QStringLiteral("n3w-pass"));
    Apply(pane);
    EXPECT_EQ("n3w-pass", device.GetText(0xF03EB0C8, 64));
    // The typed password does not appear in the status text.
    EXPECT_FALSE(Status().contains(QLatin1String("n3w-pass")));
}

TEST_F(ModulePppPanesTest, PppRefusesAddressesThatDoNotResolveAndNumbersThatAreNot) {
    FeaturePanePresets::Ppp(device);
    auto* pane = Open<TlvDlgInspectPPP>(kPpp);
    ASSERT_NE(nullptr, pane);
    NoNames resolver;
    // The pane uses this resolver for the rest of the test, so the typed host name fails the
    // check.
    pane->SetResolver(&resolver);
    struct Case {
        const char* caption;
        const char* text;
        const char* status;
    } const cases[] = {
        {"Local IP Address for PPP Interface", "no-such-host",
         "Error with data in \"Local IP Address for PPP Interface\": does not resolve. Nothing written to brain."},
        {"Echo Request Period", "ten",
         "Error with data in \"Echo Request Period\": not a number. Nothing written to brain."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Type(pane, RowOf(pane, c.caption), QString::fromLatin1(c.text));
        // A bad value stops Apply before any write; the status names the row and the cell keeps
        // the bad text.
        Apply(pane);
        EXPECT_EQ(QString::fromLatin1(c.status), Status());
        const auto log = device.Log();
        EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const LoggedRequest& r) { return r.kind == RequestKind::Write; }));
        EXPECT_EQ(QString::fromLatin1(c.text), Value(pane, c.caption));
        // Reading again drops the bad text, so the next case starts from the device's values.
        pane->ReadFromDevice();
        WaitForJob();
    }
    // The device still holds its value for the local address, so no rejected Apply changed it.
    EXPECT_EQ(0xC0A80A01u, device.GetQuadlet(0xF03E0000));
}

// --- PPP status -----------------------------------------------------------------------------

TEST(PppStatusReportText, GoldenLines) {
    CMM_PPPStatus status;
    // StateText(3, true) reads as "Connected" and ConnectionTypeText(0) as "Outgoing", as the
    // first golden text shows.
    status.stateText = {CMM_PPPStatus::StateText(3, true), true};
    status.connectionTypeText = {CMM_PPPStatus::ConnectionTypeText(0), true};
    status.retries = {2, true};
    status.idleTimer = {15, true};
    status.retryTimer = {0, true};
    status.disableTimer = {0, true};
    status.outgoingConnectTimer = {42, true};
    status.bufferedOutgoingFrames = {1, true};
    status.uartTxBufferOverruns = {0, true};
    const std::string head =
        "  ADDRESS            DESCRIPTION                   VALUE\r\n"
        "---------------------------------------------------------------------\r\n";
    // Counter lines follow in report order, not address order: Number Of Retries at B808 comes
    // after B80C and B810.
    const std::string counters =
        "  0xFFFF F03E B80C   Idle Timer                    15\r\n"
        "  0xFFFF F03E B810   Retry Timer                   0\r\n"
        "  0xFFFF F03E B808   Number Of Retries             2\r\n"
        "  0xFFFF F03E B814   Disable Timer                 0\r\n"
        "  0xFFFF F03E B818   Outgoing Connect Timer        42\r\n"
        "  0xFFFF F03E B81C   Buffered Outgoing Frames      1\r\n"
        "  0xFFFF F03E B820   Uart TX Buffer Overruns       0\r\n";
    EXPECT_EQ(head +
                  "  0xFFFF F03E B800   Status                        Connected\r\n"
                  "  0xFFFF F03E B804   Connection Type               Outgoing\r\n" +
                  counters,
              PppStatusReport(status));

    status.stateText = {CMM_PPPStatus::StateText(6, false), true};
    status.connectionTypeText = {CMM_PPPStatus::ConnectionTypeText(7), true};
    status.currentLocalIp = {static_cast<std::int32_t>(0x0A000105), true};
    EXPECT_EQ(head +
                  "  0xFFFF F03E B800   Status                        Incoming Connected\r\n"
                  "  0xFFFF F03E B804   Connection Type               <7>\r\n" +
                  counters + "  0xFFFF F03E B824   Current Local IP Address      10.0.1.5\r\n",
              PppStatusReport(status));
}

TEST_F(ModulePppPanesTest, PppStatusReportsTheStateListOfTheUnitType) {
    struct Case {
        std::uint32_t unitType;
        bool withAddress;
        const char* state;
        bool commands;
    } const cases[] = {{151, true, "Connected", true}, {78, false, "Outgoing Disconnecting", true}, {90, true, "Outgoing Disconnecting", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitType);
        device.ClearRcodes();
        FeaturePanePresets::PppStatus(device, c.unitType, c.withAddress);
        auto* pane = Open<TlvDlgInspectPPPStatus>(kPppStatus);
        ASSERT_NE(nullptr, pane);
        const QString report = pane->Report()->toPlainText();
        // toPlainText gives the report's line breaks as \n, so each match ends at its line's end.
        EXPECT_TRUE(report.contains(QStringLiteral("Status                        %1\n").arg(QLatin1String(c.state))))
            << report.toStdString();
        EXPECT_EQ(c.withAddress, report.contains(QLatin1String("Current Local IP Address      10.0.1.5")));
        EXPECT_EQ(c.commands, !pane->CommandGroup()->isHidden());
        EXPECT_TRUE(Status().startsWith(QLatin1String("PPP Status area last read at "))) << Status().toStdString();
        // Each round opens a new window; deleting it here leaves one window per round.
        delete window.data();
    }
}

TEST_F(ModulePppPanesTest, PppCommandsAreWrittenAndReportedInABox) {
    FeaturePanePresets::PppStatus(device, 151);
    // Records the command words the pane writes.
    FeaturePanePresets::PppCommands commands(device);
    auto* pane = Open<TlvDlgInspectPPPStatus>(kPppStatus);
    ASSERT_NE(nullptr, pane);
    ASSERT_FALSE(pane->CommandGroup()->isHidden());

    // Nothing chosen, or "None": a beep and nothing else.
    const int beeps = WarningBeepCount();
    // Two sends, the first with no row chosen and the second with row 0: each only beeps and
    // starts no job.
    QTest::mouseClick(pane->SendButton(), Qt::LeftButton);
    pane->CommandList()->setCurrentRow(0);
    QTest::mouseClick(pane->SendButton(), Qt::LeftButton);
    EXPECT_EQ(beeps + 2, WarningBeepCount());
    EXPECT_FALSE(window->IsDeviceJobRunning());

    pane->CommandList()->setCurrentRow(2);
    const QString report = pane->Report()->toPlainText();
    QTest::mouseClick(pane->SendButton(), Qt::LeftButton);
    WaitForJob();
    // Row 2 writes command word 2; the result appears in a message box and in the status line,
    // while the report is left unchanged.
    EXPECT_EQ((std::vector<std::uint32_t>{2}), commands.Words());
    ASSERT_FALSE(ShownTexts().empty());
    EXPECT_EQ("Stop PPP\n\nCommand successfully performed.", ShownTexts().back());
    EXPECT_EQ(QStringLiteral("Stop PPP - Command successfully performed."), Status());
    EXPECT_EQ(report, pane->Report()->toPlainText());

    // Writes to 0xF03E00A4..0xF03E00A7 are refused, so sending row 1 ends in "Command failed."
    device.SetWriteRcode(0xF03E00A4, 0xF03E00A7, devsim::kRcodeUnsupportedArea);
    pane->CommandList()->setCurrentRow(1);
    QTest::mouseClick(pane->SendButton(), Qt::LeftButton);
    WaitForJob();
    EXPECT_EQ("Start PPP\n\nCommand failed.", ShownTexts().back());
}

TEST_F(ModulePppPanesTest, PppStatusRefreshIsTheDefaultButtonAndAFailedOpenNamesTheDevice) {
    FeaturePanePresets::PppStatus(device, 151);
    auto* pane = Open<TlvDlgInspectPPPStatus>(kPppStatus);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("Refresh"), pane->RefreshButton()->text());
    EXPECT_TRUE(pane->RefreshButton()->isDefault());

    // With the simulator stopped, the send cannot connect, and the message names the device, here
    // "sim".
    device.Stop();
    pane->CommandList()->setCurrentRow(1);
    QTest::mouseClick(pane->SendButton(), Qt::LeftButton);
    WaitForJob();
    ASSERT_FALSE(ShownTexts().empty());
    EXPECT_EQ("Cannot connect to sim.", ShownTexts().back());
}

TEST_F(ModulePppPanesTest, AFailedStatusReadEmptiesTheReportAndKeepsTheCommands) {
    FeaturePanePresets::PppStatus(device, 78);
    auto* pane = Open<TlvDlgInspectPPPStatus>(kPppStatus);
    ASSERT_NE(nullptr, pane);
    EXPECT_FALSE(pane->Report()->toPlainText().isEmpty());
    EXPECT_FALSE(pane->CommandGroup()->isHidden());
    // The status block B800..B827 is refused: the report empties, but the command group stays
    // shown.
    device.SetReadRcode(0xF03EB800, 0xF03EB827, devsim::kRcodeUnsupportedArea);
    pane->ReadFromDevice();
    WaitForJob();
    EXPECT_TRUE(pane->Report()->toPlainText().isEmpty());
    EXPECT_FALSE(pane->CommandGroup()->isHidden());
    EXPECT_TRUE(Status().startsWith(QLatin1String("Error reading area: "))) << Status().toStdString();
}

}  // namespace
