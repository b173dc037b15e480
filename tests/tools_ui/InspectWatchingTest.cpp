// An Inspect window left watching a device: its device deleted in another window, the
// auto-refresh beside an edit in the pane and beside the user working in the device box. The
// program's own panes against the demo device, and a second device to move to.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>
#include <string>

#include "InspectOnDemoDevice.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/engine/InspectMenus.h"
#include "inspect/pages/TlvScratchPadTablePage.h"
#include "memmap/client/TlvDeviceConnection.h"

namespace {

constexpr int kScratchPadIntegers = 41314;

class InspectWatching : public everywindow::InspectOnDemoDevice {
protected:
    void SetUp() override {
        InspectOnDemoDevice::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(other.Start()) << other.ErrorText();
        watched = window->GetDeviceConnection();
        ASSERT_NE(nullptr, watched);
        second = std::make_shared<TlvEthernetConnection>("other", 2000, "127.0.0.1", other.TcpPort());
        app->DeviceList().UseDevice(second);
        // Another window's Delete... deletes the device it names; the connection editor is left
        // with Cancel.
        app->Dialogs().RegisterModal(TlvDlgDeleteDeviceConnection::kSpec, [this](const DeleteDeviceConnectionArgs& args) {
            app->DeviceList().RemoveDevice(args.preselect);
            return DialogRegistry::kOk;
        });
        app->Dialogs().RegisterModal(TlvDlgInspectDeviceConnection::kSpec,
                                     [](const DeviceConnectionArgs&) { return DialogRegistry::kCancel; });
    }
    void TearDown() override {
        if (secondWindow) secondWindow->close();
        InspectOnDemoDevice::TearDown();
        other.Stop();
    }

    TlvScratchPadTablePage* OpenIntegers() {
        window->OnCommand(kScratchPadIntegers);
        WaitIdle();
        return dynamic_cast<TlvScratchPadTablePage*>(window->CurrentPane());
    }
    void AutoRefresh(int ms) {
        static_cast<QLineEdit*>(FindControl(window, TlvDlgInspectMemMap::kInterval))->setText(QString::number(ms));
        static_cast<QCheckBox*>(FindControl(window, TlvDlgInspectMemMap::kAutoRefresh))->setChecked(true);
    }
    // Time for two ticks of a 500 ms auto-refresh, and the reads they start.
    void TwoTicks() {
        QTest::qWait(1100);
        WaitIdle();
    }

    devsim::DeviceSimulator other;
    TlvInspectHost::Connection watched;
    TlvInspectHost::Connection second;
    QPointer<QWidget> secondWindow;
};

// Element 4 edited and ticked, then another window deletes the device: this window has no device,
// its pane and the edit are gone, and nothing reaches the device listed next.
TEST_F(InspectWatching, ADeviceDeletedInAnotherWindowLeavesThisOneWithoutADevice) {
    TlvScratchPadTablePage* page = OpenIntegers();
    ASSERT_NE(nullptr, page);
    page->OnValueEdited(4, QStringLiteral("4242"));
    ASSERT_TRUE(page->IsTicked(4));
    secondWindow = app->Dialogs().OpenModeless(tool_dialogs::kInspectWindow, {"127.0.0.1", false, device.TcpPort(), 2000},
                                               app->GetMainWindow());
    auto* deleting = dynamic_cast<TlvDlgInspectMemMap*>(secondWindow.data());
    ASSERT_NE(nullptr, deleting);
    ASSERT_EQ(watched, deleting->GetDeviceConnection());
    device.ClearLog();
    deleting->OnCommand(inspect_commands::kDeleteDevice);
    QApplication::processEvents();
    EXPECT_EQ(second, deleting->GetDeviceConnection());  // the deleting window takes the next listed
    everywindow::WaitIdle(deleting);                      // and reads it
    other.ClearLog();

    EXPECT_EQ(nullptr, window->GetDeviceConnection());
    EXPECT_EQ(nullptr, window->CurrentPane());
    EXPECT_EQ(QString(), window->DeviceBox()->currentText());
    EXPECT_EQ(TlvDlgInspectMemMap::kDeviceDeletedText, Status());
    // Refresh with the box empty offers the editor; left with Cancel, it is refused.
    window->OnCommand(inspect_commands::kCommitAndRefresh);
    WaitIdle();
    EXPECT_EQ(TlvDlgInspectMemMap::kNoDeviceText, Status());
    EXPECT_TRUE(window->IsStatusRed());
    // The auto-refresh finds no device either.
    AutoRefresh(500);
    TwoTicks();
    EXPECT_EQ(nullptr, window->CurrentPane());
    EXPECT_TRUE(window->IsStatusRed());
    EXPECT_TRUE(device.Log().empty());
    EXPECT_TRUE(other.Log().empty());

    // Picking a device opens the emptied area on it, read afresh.
    window->DeviceBox()->setFocus();
    QTest::keyClicks(window->DeviceBox(), QStringLiteral("other"));
    QTest::keyClick(window->DeviceBox(), Qt::Key_Return);
    WaitIdle();
    EXPECT_EQ(second, window->GetDeviceConnection());
    page = dynamic_cast<TlvScratchPadTablePage*>(window->CurrentPane());
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(page->IsTicked(4));
    for (const devsim::LoggedRequest& r : other.Log()) EXPECT_NE(devsim::RequestKind::Write, r.kind);
}

// A read still running for the device when it is deleted is not shown.
TEST_F(InspectWatching, AReadRunningForADeletedDeviceIsNotShown) {
    ASSERT_NE(nullptr, OpenIntegers());
    device.AddFault({.kind = devsim::FaultKind::Delay, .onlyKind = devsim::RequestKind::Read, .times = 0, .delayMs = 300});
    window->OnCommand(inspect_commands::kCommitAndRefresh);
    ASSERT_TRUE(window->IsDeviceJobRunning());
    app->DeviceList().RemoveDevice(watched.get());
    EXPECT_TRUE(window->CurrentPane() == nullptr || !window->CurrentPane()->isVisible());
    WaitIdle();
    EXPECT_EQ(nullptr, window->CurrentPane());
    EXPECT_EQ(TlvDlgInspectMemMap::kDeviceDeletedText, Status());
}

// The auto-refresh skips its ticks while an edit is pending and says so; it reads again by itself
// once the edit is dropped (the row unticked) or applied.
TEST_F(InspectWatching, AutoRefreshPausesWhileAnEditIsPendingAndResumesByItself) {
    TlvScratchPadTablePage* page = OpenIntegers();
    ASSERT_NE(nullptr, page);
    const std::uint32_t fifth = page->Table().Address(5);
    AutoRefresh(500);
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply);
        page->OnValueEdited(4, QStringLiteral("4242"));
        device.SetQuadlet(fifth, 5006);
        TwoTicks();
        EXPECT_EQ(TlvDlgInspectMemMap::kAutoRefreshPausedText, Status());
        EXPECT_NE(QStringLiteral("5006"), page->ValueText(5).trimmed());
        if (apply) {
            page->OnApply();
            WaitIdle();
        } else {
            page->SetTicked(4, false);
        }
        device.SetQuadlet(fifth, 5008);
        TwoTicks();
        EXPECT_NE(std::string::npos, Status().find("last read at")) << Status();
        EXPECT_EQ(QStringLiteral("5008"), page->ValueText(5).trimmed());
    }
}

// A tick leaves the device box to the user: its open list stays open, a name being typed stays.
TEST_F(InspectWatching, TheAutoRefreshLeavesTheDeviceBoxAloneWhileItIsUsed) {
    ASSERT_NE(nullptr, OpenIntegers());
    AutoRefresh(500);
    QComboBox* box = window->DeviceBox();
    box->setFocus();
    box->showPopup();
    ASSERT_TRUE(box->view()->isVisible());
    device.ClearLog();
    TwoTicks();
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_TRUE(device.Log().empty());
    box->hidePopup();

    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, QStringLiteral("127.0"));  // may complete to the device in use
    const QString typed = box->currentText();
    device.ClearLog();
    TwoTicks();
    EXPECT_EQ(typed, box->currentText());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(device.Log().empty());
    // The device's whole name taken with Enter, the ticks go on.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(watched->GetName()));
    QTest::keyClick(box, Qt::Key_Return);
    WaitIdle();
    device.ClearLog();
    TwoTicks();
    EXPECT_FALSE(device.Log().empty());
}

}  // namespace
