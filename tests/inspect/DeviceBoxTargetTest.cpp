// The Inspect window reads and writes only the device its device box shows, whichever way the
// focus left the box, and writes no device's values to another: two simulators, the raw browser
// pane, its Refresh and Apply.

#include <QMenu>
#include <QPushButton>

#include "controls/TlvHorizontalListControl.h"
#include "inspect/InspectPaneFixture.h"
#include "inspect/TlvDlgInspectGenericReadWrite.h"
#include "inspect/engine/RawMemoryCodec.h"

namespace {

using namespace inspecttest;
using Browser = TlvDlgInspectGenericReadWrite;

constexpr int kGenericReadWrite = 41345;
constexpr std::uint32_t kAddress = 0xF0D00000;

class DeviceBoxTargetTest : public InspectPaneFixture {
protected:
    void SetUp() override {
        InspectPaneFixture::SetUp();
        ASSERT_TRUE(other.Start()) << other.ErrorText();
        UseEthernet("other", "127.0.0.1", other.TcpPort(), 1000);
        first = List().GetDevices().front();
        List().UseDevice(first);  // the window opens on the first simulator
        device.SetFloat(kAddress, 1.5f);
        other.SetFloat(kAddress, 2.5f);
    }

    // The window on the first simulator with the raw browser on one float, read.
    Browser* OpenBrowser() {
        window = OpenWindow(false);
        window->SetBrowserAddress(kAddress);
        window->SetBrowserDataType(raw_memory::kFloat);
        window->SetBrowserCount(1);
        window->OnCommand(kGenericReadWrite);
        WaitForJob();
        auto* pane = dynamic_cast<Browser*>(window->CurrentPane());
        EXPECT_NE(nullptr, pane);
        if (pane) EXPECT_EQ("1.5", Shown(pane));
        device.ClearLog();
        other.ClearLog();
        return pane;
    }
    static std::string Shown(Browser* pane) { return pane->List()->GetItemText(0, 1).toStdString(); }
    // A click as the mouse gives it: the button takes the focus on the press.
    void Click(int id) {
        QTest::mouseClick(FindControl(window, id), Qt::LeftButton);
        WaitForJob();
    }
    static std::size_t Requests(const devsim::DeviceSimulator& sim) {
        std::size_t n = 0;
        for (const auto& r : sim.Log()) n += r.address == kAddress ? 1 : 0;
        return n;
    }

    devsim::DeviceSimulator other;
    TlvInspectHost::Connection first;
};

// Values belong to the device they were read from: leaving the box reads the typed device, and
// a press of the pane's Refresh or Apply that left it is not carried out on the values of the
// device named before (the status line says so); the next press acts on the new device.
TEST_F(DeviceBoxTargetTest, RefreshAndApplyActOnTheTypedDeviceHoweverTheFocusLeftTheBox) {
    enum class Leave { Tab, ClickRefresh, ClickApply };
    const std::string refused =
        QString::fromLatin1(TlvDlgInspectMemMap::kPressNotCarriedOutText).arg("other").toStdString();
    for (const Leave leave : {Leave::Tab, Leave::ClickRefresh, Leave::ClickApply}) {
        SCOPED_TRACE(static_cast<int>(leave));
        delete window.data();
        device.SetFloat(kAddress, 1.5f);
        other.SetFloat(kAddress, 2.5f);
        List().UseDevice(first);
        Browser* pane = OpenBrowser();
        ASSERT_NE(nullptr, pane);
        if (leave == Leave::ClickApply) pane->List()->SetItemText(0, 1, "7.5");  // typed while the first showed
        TypeIntoDeviceBox(window, QStringLiteral("other"));
        switch (leave) {
        case Leave::Tab:
            QTest::keyClick(window->DeviceBox(), Qt::Key_Tab);
            WaitForJob();
            // Where Tab took it, though the read kept the button disabled for a while.
            EXPECT_EQ(FindControl(window, TlvDlgInspectMemMap::kOptionsButton), QApplication::focusWidget());
            EXPECT_EQ("2.5", Shown(pane));  // read on leaving, so nothing stale stands under the new name
            other.SetFloat(kAddress, 2.75f);
            Click(Browser::kRefresh);
            EXPECT_EQ("2.75", Shown(pane));  // what Refresh read
            EXPECT_TRUE(Status().startsWith("Custom area last read at ")) << Status().toStdString();
            break;
        case Leave::ClickRefresh:
        case Leave::ClickApply:
            Click(leave == Leave::ClickApply ? Browser::kApply : Browser::kRefresh);
            EXPECT_EQ("2.5", Shown(pane));  // the new device's value, not what stood there
            EXPECT_EQ(refused, Status().toStdString());
            EXPECT_FALSE(window->IsStatusRed());
            EXPECT_FLOAT_EQ(2.5f, other.GetFloat(kAddress));  // the press wrote nothing
            break;
        }
        EXPECT_EQ("other", window->GetDeviceConnection()->GetName());
        pane->List()->SetItemText(0, 1, "7.5");
        Click(Browser::kApply);
        EXPECT_TRUE(Status().startsWith("Custom area last written at ")) << Status().toStdString();
        EXPECT_FLOAT_EQ(7.5f, other.GetFloat(kAddress));
        EXPECT_FLOAT_EQ(1.5f, device.GetFloat(kAddress));
        EXPECT_EQ(0u, Requests(device));
    }
}

// Where the focus left the box without a commit (towards Close), Refresh and Apply refuse with
// a message rather than use the old device; a pane chosen from a menu reads the new one.
TEST_F(DeviceBoxTargetTest, ABoxNotCommittedRefusesTheDeviceOperationsAndAMenuPaneCommitsIt) {
    Browser* pane = OpenBrowser();
    ASSERT_NE(nullptr, pane);
    TypeIntoDeviceBox(window, QStringLiteral("other"));
    FindControl(window, TlvDlgInspectMemMap::kCloseButton)->setFocus();
    ASSERT_EQ(first, window->GetDeviceConnection());
    pane->List()->SetItemText(0, 1, "7.5");
    for (const int button : {Browser::kApply, Browser::kRefresh}) {
        Click(button);
        EXPECT_EQ(TlvDlgInspectMemMap::kBoxNotInUseText, Status().toStdString()) << button;
        EXPECT_TRUE(window->IsStatusRed());
    }
    EXPECT_EQ(0u, Requests(device));
    EXPECT_EQ(0u, Requests(other));
    EXPECT_FLOAT_EQ(1.5f, device.GetFloat(kAddress));

    // The menu's popup takes the focus from the box: the pane it opens reads the named device.
    for (QAction* action : window->MenuOfButton(7713)->actions())
        if (action->text() == QStringLiteral("Generic Read/Write")) action->trigger();
    WaitForJob();
    EXPECT_EQ("other", window->GetDeviceConnection()->GetName());
    pane = dynamic_cast<Browser*>(window->CurrentPane());
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ("2.5", Shown(pane));
    EXPECT_EQ(0u, Requests(device));
}

}  // namespace
