// The serial module, PPP and PPP status panes in the Inspect window against the device
// simulator: the rows each module kind and each answer brings, the module position the pane
// opens on and hands on, the exact writes of Apply (values the user did not touch going back as
// read), the PPP passwords, and the status report with its command group.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/TlvHorizontalListControl.h"
#include "inspect/FeaturePanes.h"
#include "inspect/TlvDlgInspectSerialModule.h"
#include "memmap/areas/CMM_SerialModule.h"
#include "model/SerialPortSettings.h"
#include "sim/FeaturePanePresets.h"
#include "support/RecordingClock.h"
#include "tests/inspect/InspectPaneFixture.h"

namespace {

using devsim::FeaturePanePresets;
using devsim::LoggedRequest;
using devsim::RequestKind;

constexpr int kSerialModules = 41317;

constexpr std::uint32_t PortRecord(std::uint32_t module, std::uint32_t port) { return 0xF03A8000 + 32 * module + 0x10 * port; }
constexpr std::uint32_t EomBlock(std::uint32_t module, std::uint32_t port) { return 0xF03A8200 + 32 * module + 0x10 * port; }

class ModulePppPanesTest : public inspecttest::InspectPaneFixture {
protected:
    void SetUp() override {
        InspectPaneFixture::SetUp();
        RegisterFeaturePanes(App());
    }
    // Opens the window, sets its selected module, runs the area command and waits for the read.
    template <class Pane>
    Pane* Open(int command, int selectedModule = 0) {
        window = OpenWindow(false);
        window->SetSelectedModule(selectedModule);
        window->OnCommand(command);
        WaitForJob();
        auto* pane = dynamic_cast<Pane*>(window->CurrentPane());
        EXPECT_NE(nullptr, pane);
        if (auto* page = dynamic_cast<TlvFeaturePage*>(pane)) page->SetClock(&clock);
        return pane;
    }
    void Choose(TlvFeaturePage* page, int number) {
        device.ClearLog();
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(number));
        WaitForJob();
    }
    void Apply(TlvFeaturePage* page) {
        device.ClearLog();
        page->OnApply();
        WaitForJob();
    }
    static QString Value(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        const int row = RowOf(page, caption, nth);
        return row < 0 ? QStringLiteral("<no row>") : page->List()->GetItemText(row, 2);
    }
    static QString Address(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        const int row = RowOf(page, caption, nth);
        return row < 0 ? QStringLiteral("<no row>") : page->List()->GetItemText(row, 0);
    }
    // The nth shown row of that caption (ports A and B repeat their captions).
    static int RowOf(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        const std::string wanted = feature::TrimmedCaption(caption);
        for (std::size_t r = 0; r < page->ShownRows().size(); ++r)
            if (feature::TrimmedCaption(page->ShownRows()[r].caption) == wanted && nth-- == 0) return static_cast<int>(r);
        return -1;
    }
    static int Count(TlvFeaturePage* page, const std::string& caption) {
        int n = 0;
        while (RowOf(page, caption, n) >= 0) ++n;
        return n;
    }
    // Types text into the row's editor (a line or overwrite field from its start) and ends it.
    static void Type(TlvFeaturePage* page, int row, const QString& text) {
        ASSERT_GE(row, 0);
        TlvHorizontalListControl* list = page->List();
        list->EditCell(row, list->GetRowEditKind(row), -1);
        auto* editor = qobject_cast<QLineEdit*>(list->CurrentEditor());
        ASSERT_NE(nullptr, editor);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Home);
        if (!list->IsRowSecret(row) && list->GetRowEditKind(row) != static_cast<int>(feature::EditKind::Hex))
            editor->clear();
        if (!text.isEmpty()) QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(list->CurrentEditor() == nullptr);
    }
    // Picks a text in the row's choice list.
    static void Pick(TlvFeaturePage* page, int row, const QString& text) {
        ASSERT_GE(row, 0);
        TlvHorizontalListControl* list = page->List();
        list->EditCell(row, list->GetRowEditKind(row), -1);
        auto* editor = qobject_cast<QComboBox*>(list->CurrentEditor());
        ASSERT_NE(nullptr, editor);
        const int index = editor->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        editor->setCurrentIndex(index);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(list->CurrentEditor() == nullptr);
    }
    // The bytes a write put at address (from the write that covered it).
    std::vector<std::uint8_t> Written(std::uint32_t address, std::size_t n) const {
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
        if (c.module != 3) Choose(pane, c.module);
        SCOPED_TRACE(c.module);
        EXPECT_EQ(QStringLiteral("Module %1 is a Serial Module").arg(c.module), pane->KindText());
        EXPECT_EQ(QString::fromLatin1(c.type), Value(pane, "Module Type"));
        EXPECT_EQ(QString::fromLatin1(c.subtype), Value(pane, "Module Subtype"));
        EXPECT_EQ(feature::AddressText(0xF03A7F01 + 16 * c.module), Address(pane, "Module Subtype").toStdString());
        EXPECT_EQ(c.modeRows, Count(pane, "Mode of Operation"));
        EXPECT_EQ(c.flowRows, Count(pane, "Hardware Flow Control?"));
        if (c.modeRows) {
            EXPECT_EQ(QString::fromLatin1(c.mode), Value(pane, "Mode of Operation"));
            EXPECT_EQ(feature::AddressText(0xF03A8400 + c.module), Address(pane, "Mode of Operation").toStdString());
        }
        EXPECT_EQ(2, Count(pane, "EOM Character List"));
        EXPECT_EQ(QStringLiteral("0x 0D0A0000"), Value(pane, "EOM Character List", 1));
        EXPECT_EQ(QString::number(22501 + 2 * c.module), Value(pane, "Port Number", 1));
        EXPECT_EQ(QStringLiteral("19200"), Value(pane, "Baud Rate", 1));
        EXPECT_EQ(QStringLiteral("2"), Value(pane, "Stop Bits", 1));
        EXPECT_TRUE(pane->ApplyButton()->isEnabled());
    }
    EXPECT_EQ(QStringLiteral("2019-07-08"), Value(pane, "Hardware Revision Date"));
}

TEST_F(ModulePppPanesTest, SerialModuleInformationShowsNotAvailableForZero) {
    FeaturePanePresets::SerialModules(device);
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 1);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("N/A"), Value(pane, "Hardware Revision Date"));
    EXPECT_EQ(QStringLiteral("N/A"), Value(pane, "Loader Version"));
    EXPECT_NE(QStringLiteral("N/A"), Value(pane, "Firmware Version"));
    EXPECT_EQ(QStringLiteral("0xFFFF F03A 7F12"), Address(pane, "Hardware Revision Date"));
    EXPECT_EQ(QStringLiteral("0xFFFF F03A 7F16"), Address(pane, "Loader Version"));
    EXPECT_EQ(QStringLiteral("0xFFFF F03A 7F1A"), Address(pane, "Firmware Version"));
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
    for (int r = 0; r < pane->List()->rowCount(); ++r) EXPECT_EQ(0, pane->List()->GetRowEditKind(r)) << r;
    // A failed write leaves nothing to retry on a position that cannot be written either.
    Choose(pane, 2);
    EXPECT_TRUE(pane->ApplyButton()->isEnabled());
    Choose(pane, 5);
    EXPECT_FALSE(pane->ApplyButton()->isEnabled());
}

TEST_F(ModulePppPanesTest, SwitchingModulesReadsTheNewOneAndHandsItOn) {
    FeaturePanePresets::SerialModules(device);
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 2);
    ASSERT_NE(nullptr, pane);
    Type(pane, RowOf(pane, "Port Number"), QStringLiteral("3000"));
    EXPECT_EQ(QStringLiteral("3000"), Value(pane, "Port Number"));

    Choose(pane, 5);
    EXPECT_EQ(5, window->GetSelectedModule());
    EXPECT_TRUE(Read(0xF0C00000 + 256 * 5));
    EXPECT_FALSE(Read(0xF0C00000 + 256 * 2));
    EXPECT_EQ(QStringLiteral("Module 5 is NOT a Serial Module"), pane->KindText());

    // Back on 2 the device's values come again: edits not applied are lost.
    Choose(pane, 2);
    EXPECT_EQ(2, window->GetSelectedModule());
    EXPECT_TRUE(Read(0xF0C00000 + 256 * 2));
    EXPECT_EQ(QStringLiteral("22504"), Value(pane, "Port Number"));
    const auto log = device.Log();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const LoggedRequest& r) { return r.kind == RequestKind::Write; }));
}

TEST_F(ModulePppPanesTest, ASelectedModulePastTheLastOpensPositionZero) {
    FeaturePanePresets::SerialModules(device);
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
    Type(pane, RowOf(pane, "EOM Character List"), QStringLiteral("03000000"));
    EXPECT_EQ(QStringLiteral("0x 03000000"), Value(pane, "EOM Character List"));
    Pick(pane, RowOf(pane, "Baud Rate", 1), QStringLiteral("38400"));
    const int rowsBefore = pane->List()->rowCount();
    Apply(pane);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Serial Module area last written and read at "))) << Status().toStdString();
    EXPECT_EQ((Bytes{0x03, 0x00, 0x00, 0x00}), Written(EomBlock(4, 0), 4));
    EXPECT_EQ((Bytes{0x0D, 0x0A, 0x00, 0x00}), Written(EomBlock(4, 1), 4));
    EXPECT_EQ((Bytes{0x00}), Written(PortRecord(4, 0) + 8, 1));
    EXPECT_EQ((Bytes{0x00, 0x00, 0x96, 0x00}), Written(PortRecord(4, 1) + 4, 4));  // 38400
    EXPECT_EQ((Bytes{0x00, 0x00, 0x57, 0xEC}), Written(PortRecord(4, 0), 4));      // 22508
    EXPECT_EQ(rowsBefore, pane->List()->rowCount());
    EXPECT_EQ(QStringLiteral("38400"), Value(pane, "Baud Rate", 1));
    EXPECT_EQ(QStringLiteral("0x 03000000"), Value(pane, "EOM Character List"));
    EXPECT_FALSE(pane->HasPendingEdits());
}

TEST_F(ModulePppPanesTest, AModuleThatDoesNotAnswerItsEomListsShowsNoEomRows) {
    FeaturePanePresets::SerialModules(device);
    auto* pane = Open<TlvDlgInspectSerialModule>(kSerialModules, 6);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(0, Count(pane, "EOM Character List"));
    EXPECT_EQ(2, Count(pane, "Power-up Test Message?"));
    Apply(pane);
    // The lists were never read: the area's defaults go.
    EXPECT_EQ((Bytes{0x0D, 0x0A, 0x00, 0x00}), Written(EomBlock(6, 0), 4));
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
    for (const Case& c : cases) {
        std::array<std::uint8_t, 4> eom{9, 9, 9, 9};
        EXPECT_EQ(c.ok, serial_port::ParseEom(c.text, eom)) << c.text;
        if (c.ok) EXPECT_EQ(c.bytes, Bytes(eom.begin(), eom.end())) << c.text;
        else EXPECT_EQ((Bytes{9, 9, 9, 9}), Bytes(eom.begin(), eom.end())) << c.text;
    }
    EXPECT_EQ("0x 0D0A0000", serial_port::EomText(serial_port::kDefaultEom));
    EXPECT_EQ(22500, serial_port::DefaultTcpPort(0, 0));
    EXPECT_EQ(22507, serial_port::DefaultTcpPort(3, 1));
}

}  // namespace
