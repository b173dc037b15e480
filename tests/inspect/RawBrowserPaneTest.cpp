// The raw memory-map browser in the Inspect window against the simulator.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <bit>
#include <string>

#include "controls/TlvHorizontalListControl.h"
#include "controls/WarningBeep.h"
#include "inspect/InspectPaneFixture.h"
#include "inspect/TlvDlgInspectGenericReadWrite.h"
#include "inspect/engine/RawMemoryCodec.h"
#include "support/SimulatorClient.h"

namespace {

using namespace inspecttest;

constexpr int kGenericReadWrite = 41345;

class RawBrowserTest : public InspectPaneFixture {
protected:
    void TearDown() override {
        TlvDlgInspectGenericReadWrite::shiftHeld = nullptr;
        InspectPaneFixture::TearDown();
    }
    // Types the settings into the boxes as a user would, then leaves them.
    static void Settings(TlvDlgInspectGenericReadWrite* pane, const QString& address, int type, const QString& length) {
        pane->AddressEdit()->setText(address);
        pane->TypeBox()->setCurrentIndex(type);
        pane->LengthEdit()->setText(length);
        pane->OnSettingsChange();
    }
    // Opens the window on the address with the type and count given (-1: the window's own)
    // and the Generic Read/Write pane over them, after its first read.
    TlvDlgInspectGenericReadWrite* OpenOn(std::uint32_t address, int type = -1, int count = -1) {
        window = OpenWindow(false);
        window->SetBrowserAddress(address);
        if (type >= 0) window->SetBrowserDataType(type);
        if (count >= 0) window->SetBrowserCount(count);
        window->OnCommand(kGenericReadWrite);
        WaitForJob();
        return dynamic_cast<TlvDlgInspectGenericReadWrite*>(window->CurrentPane());
    }
    std::vector<std::string> Reads() const {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Read) out.push_back(testsupport::R(r.address, r.length));
        return out;
    }
};

TEST_F(RawBrowserTest, SettingsAreCutToTheTypeAndKeptInTheWindow) {
    auto* pane = OpenPane<TlvDlgInspectGenericReadWrite>(kGenericReadWrite);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ("F0300020", pane->AddressEdit()->text().toStdString());  // the window's defaults
    EXPECT_EQ(raw_memory::kHex32, pane->DataType());
    EXPECT_EQ(1, pane->List()->rowCount());

    Settings(pane, "f0300020", raw_memory::kByte, "2000");
    EXPECT_EQ("F0300020", pane->AddressEdit()->text().toStdString());
    EXPECT_EQ("1024", pane->LengthEdit()->text().toStdString());
    EXPECT_EQ(1024, pane->List()->rowCount());
    EXPECT_EQ("0xFFFF F030 0023", pane->List()->GetItemText(3, 0).toStdString());

    // Switching to Float with 300 cuts the length to 256 at once; the next read asks 1024 bytes.
    Settings(pane, "0x0", raw_memory::kFloat, "300");
    EXPECT_EQ("00000000", pane->AddressEdit()->text().toStdString());
    EXPECT_EQ("256", pane->LengthEdit()->text().toStdString());
    EXPECT_EQ(256, pane->LengthSpin()->maximum());
    device.ClearLog();
    pane->ReadFromDevice();
    WaitForJob();
    ASSERT_FALSE(Reads().empty());
    EXPECT_EQ(testsupport::R(0, 1024), Reads().back());  // after the opener's own reads

    for (const auto& [text, expected] : {std::pair{"0", "1"}, std::pair{"abc", "1"}, std::pair{"-5", "256"}}) {
        Settings(pane, "0", raw_memory::kFloat, text);
        EXPECT_EQ(expected, pane->LengthEdit()->text().toStdString()) << text;
    }
    EXPECT_EQ(raw_memory::kFloat, window->GetBrowserDataType());
    EXPECT_EQ(256, window->GetBrowserCount());

    // A new pane takes the settings the window kept.
    window->OnCommand(kGenericReadWrite);
    WaitForJob();
    auto* again = dynamic_cast<TlvDlgInspectGenericReadWrite*>(window->CurrentPane());
    ASSERT_NE(nullptr, again);
    EXPECT_EQ("256", again->LengthEdit()->text().toStdString());
    EXPECT_EQ("Float", again->TypeBox()->currentText().toStdString());
}

// The address box takes an address whole, typed or pasted, with or without 0x; what is no
// address is refused with a beep, never cut to fit, and a box left without digits keeps the
// address in use.
TEST_F(RawBrowserTest, TheAddressBoxTakesWholeAddressesAndRefusesTheRest) {
    auto* pane = OpenPane<TlvDlgInspectGenericReadWrite>(kGenericReadWrite);
    ASSERT_NE(nullptr, pane);
    QLineEdit* edit = pane->AddressEdit();
    const struct {
        const char* entered;
        const char* shown;      // in the box before it is left
        std::uint32_t address;  // in use after leaving it
        bool beeps;
    } cases[] = {
        {"0xF0D00020", "0xF0D00020", 0xF0D00020, false},
        {"f0d00010", "f0d00010", 0xF0D00010, false},
        {"0xF03000201", "", 0xF0D00010, true},  // nine digits: refused, the address in use stays
        {"12g4", "124", 0x124, true},          // typed: the refused key does not go in
        {"0x", "0x", 0x124, true},             // no digits
    };
    for (const auto& c : cases) {
        edit->setFocus();
        edit->clear();
        const int beeps = WarningBeepCount();
        if (QString::fromLatin1(c.entered).contains(QLatin1Char('g'))) QTest::keyClicks(edit, QString::fromLatin1(c.entered));
        else edit->insert(QString::fromLatin1(c.entered));  // as a paste inserts it
        EXPECT_EQ(c.shown, edit->text().toStdString()) << c.entered;
        pane->OnSettingsChange();
        EXPECT_EQ(c.address, pane->StartAddress()) << c.entered;
        EXPECT_EQ(QString::asprintf("%08X", c.address), edit->text()) << c.entered;
        EXPECT_EQ(c.beeps, WarningBeepCount() > beeps) << c.entered;
    }
    EXPECT_EQ(0x124u, window->GetBrowserAddress());
}

TEST_F(RawBrowserTest, StringsAnd64BitHexRoundTrip) {
    device.SetText(0xF0D00000, "ABC", 16);
    auto* pane = OpenOn(0xF0D00000, raw_memory::kString, 16);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ("ABC", pane->List()->GetItemText(0, 1).toStdString());
    EXPECT_TRUE(Status().startsWith("Custom area last read at "));
    device.SetText(0xF0D00000, "0123456789abcdef", 16);
    device.SetText(0xF0D00010, "tail", 4);
    pane->ReadFromDevice();
    WaitForJob();
    EXPECT_EQ("0123456789abcdef", pane->List()->GetItemText(0, 1).toStdString());

    const std::uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    device.SetBytes(0xF0D00100, eight);
    Settings(pane, "F0D00100", raw_memory::kHex64, "1");
    EXPECT_EQ(QString(18, ' '), pane->List()->GetItemText(0, 1));
    pane->ReadFromDevice();
    WaitForJob();
    EXPECT_EQ("01020304  05060708", pane->List()->GetItemText(0, 1).toStdString());
    for (const char* entry : {"0A0B0C0D  0E0F1011", "0A0B0C0D0E0F1011"}) {
        pane->List()->SetItemText(0, 1, entry);
        device.ClearLog();
        pane->OnApply();
        WaitForJob();
        EXPECT_TRUE(Status().startsWith("Custom area last written at ")) << Status().toStdString();
        const auto log = device.Log();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ((std::vector<std::uint8_t>{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11}), log.back().data) << entry;
    }
}

TEST_F(RawBrowserTest, ApplyRefusesABadElementAndKeepsUneditedFloatsBitForBit) {
    const float precise = 3.14159274f;  // "%g" shows 3.14159
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(precise) + 1;
    device.SetQuadlet(0xF0D00000, bits);
    device.SetFloat(0xF0D00004, 2.0f);
    auto* pane = OpenOn(0xF0D00000, raw_memory::kFloat, 2);
    ASSERT_NE(nullptr, pane);
    pane->List()->SetItemText(1, 1, "7.5");
    pane->OnApply();
    WaitForJob();
    EXPECT_EQ(bits, device.GetQuadlet(0xF0D00000));
    EXPECT_FLOAT_EQ(7.5f, device.GetFloat(0xF0D00004));

    // 31 binary digits: refused with the element's number, nothing sent.
    Settings(pane, "F0D00000", raw_memory::kBinary32, "3");
    pane->ReadFromDevice();
    WaitForJob();
    pane->List()->SetItemText(2, 1, "1111111111111111111111111111111");
    device.ClearLog();
    pane->OnApply();
    EXPECT_EQ("Error with data at element 2. Nothing written to brain.", Status().toStdString());
    EXPECT_TRUE(window->IsStatusRed());
    EXPECT_FALSE(window->IsDeviceJobRunning());
    EXPECT_TRUE(device.Log().empty());

    // A failed read empties the values.
    device.SetReadRcode(0xF0D00000, 0xF0D0000B, devsim::kRcodeUnsupportedArea);
    pane->ReadFromDevice();
    WaitForJob();
    EXPECT_TRUE(Status().startsWith("Error reading area: "));
    EXPECT_TRUE(pane->List()->GetItemText(0, 1).isEmpty());
}

// Alt+A (Apply) takes what is typed but not yet taken: a new address in its box (the list
// then stands for the new stretch, which has no values: nothing is written, least of all to the
// stretch shown before), and a value in an open cell editor (written as typed, not as the cell
// held it).
TEST_F(RawBrowserTest, ApplyByItsMnemonicTakesTheTypedAddressAndTheOpenCellEditor) {
    device.SetQuadlet(0xF0D00000, 7);
    auto* pane = OpenOn(0xF0D00000, raw_memory::kInt32, 1);
    ASSERT_NE(nullptr, pane);
    ASSERT_EQ("7", pane->List()->GetItemText(0, 1).toStdString());

    // A value typed into the cell's editor, the editor still open.
    TlvHorizontalListControl* list = pane->List();
    const QRect cell = list->visualRect(list->model()->index(0, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    auto* editor = qobject_cast<QLineEdit*>(list->CurrentEditor());
    ASSERT_NE(nullptr, editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12345"));
    QTest::keyClick(editor, Qt::Key_A, Qt::AltModifier);
    EXPECT_EVENTUALLY(window->IsDeviceJobRunning() || device.GetQuadlet(0xF0D00000) != 7, 2000);
    WaitForJob();
    EXPECT_EQ(12345u, device.GetQuadlet(0xF0D00000)) << Status().toStdString() << " editor " << (list->CurrentEditor() != nullptr);
    EXPECT_EQ("12345", list->GetItemText(0, 1).toStdString());

    // A new address typed, not yet taken.
    device.SetQuadlet(0xF0300020, 0x8C);
    pane->AddressEdit()->setFocus(Qt::OtherFocusReason);
    pane->AddressEdit()->selectAll();
    QTest::keyClicks(pane->AddressEdit(), QStringLiteral("F0300020"));
    device.ClearLog();
    QTest::keyClick(pane->AddressEdit(), Qt::Key_A, Qt::AltModifier);
    QTest::qWait(150);  // past the button's click animation
    WaitForJob();
    EXPECT_EQ(0x8Cu, device.GetQuadlet(0xF0300020));
    EXPECT_EQ(12345u, device.GetQuadlet(0xF0D00000));
    for (const auto& request : device.Log()) EXPECT_NE(devsim::RequestKind::Write, request.kind);
    EXPECT_EQ("0xFFFF F030 0020", list->GetItemText(0, 0).toStdString());
    EXPECT_EQ("Error with data at element 0. Nothing written to brain.", Status().toStdString());
}

TEST_F(RawBrowserTest, SettingsChangedWhileAReadRunsNeverTakeTheOldBytes) {
    device.SetQuadlet(0xF0D00000, 0x11111111);
    device.SetQuadlet(0xF0D00100, 0x22222222);
    auto* pane = OpenOn(0xF0D00000);
    ASSERT_NE(nullptr, pane);
    ASSERT_EQ("11111111", pane->List()->GetItemText(0, 1).toStdString());

    // An auto-refresh starts while a new address is typed; the box leaves when the job
    // disables the pane.
    pane->ReadFromDevice();
    ASSERT_TRUE(window->IsDeviceJobRunning());
    Settings(pane, "F0D00100", raw_memory::kHex32, "1");
    WaitForJob();
    EXPECT_NE("11111111", pane->List()->GetItemText(0, 1).toStdString());
    EXPECT_TRUE(QTest::qWaitFor([pane] { return pane->List()->GetItemText(0, 1) == QStringLiteral("22222222"); }, 10000));
    WaitForJob();

    pane->OnApply();
    WaitForJob();
    EXPECT_EQ(0x22222222u, device.GetQuadlet(0xF0D00100));
}

// A capital letter is typed with Shift held: over the value the double-click selected, the
// typed value replaces the old one from its first digit and Apply writes it.
TEST_F(RawBrowserTest, CapitalsTypedOverASelectedValueAreWritten) {
    device.SetQuadlet(0xF0D00000, 0x11111111);
    auto* pane = OpenOn(0xF0D00000);
    ASSERT_NE(nullptr, pane);
    TlvHorizontalListControl* list = pane->List();
    ASSERT_EQ("11111111", list->GetItemText(0, 1).toStdString());
    QApplication::setActiveWindow(window);
    const QPoint cell = list->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    auto* editor = qobject_cast<QLineEdit*>(list->CurrentEditor());
    ASSERT_NE(nullptr, editor);
    QTest::mouseDClick(editor, Qt::LeftButton, Qt::NoModifier, editor->rect().center());
    ASSERT_EQ(QStringLiteral("11111111"), editor->selectedText());  // the whole value
    QCoreApplication::processEvents();
    const int beeps = WarningBeepCount();
    for (const char c : std::string("ABCD0001")) QTest::keyClick(editor, c, c >= 'A' ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(beeps, WarningBeepCount());
    EXPECT_EQ(QStringLiteral("ABCD0001"), editor->text());
    QTest::keyClick(editor, Qt::Key_Return);  // the list takes the text once the editor has closed
    EXPECT_EVENTUALLY(list->CurrentEditor() == nullptr, 5000);
    EXPECT_EQ(QStringLiteral("ABCD0001"), list->GetItemText(0, 1));
    device.ClearLog();
    pane->OnApply();
    WaitForJob();
    EXPECT_EQ(0xABCD0001u, device.GetQuadlet(0xF0D00000));
}

TEST_F(RawBrowserTest, ShiftOnOpeningReadsNothing) {
    TlvDlgInspectGenericReadWrite::shiftHeld = [] { return true; };
    window = OpenWindow(false);
    window->SetStatusText("before");
    device.ClearLog();
    window->OnCommand(kGenericReadWrite);
    auto* pane = dynamic_cast<TlvDlgInspectGenericReadWrite*>(window->CurrentPane());
    ASSERT_NE(nullptr, pane);
    EXPECT_FALSE(window->IsDeviceJobRunning());
    EXPECT_TRUE(Status().isEmpty());
    EXPECT_TRUE(pane->List()->GetItemText(0, 1).isEmpty());
    EXPECT_TRUE(device.Log().empty());
}

}  // namespace
