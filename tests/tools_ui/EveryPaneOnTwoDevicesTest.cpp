// Every Inspect pane the program registers, with two simulated devices of different unit types
// and point layouts: the demo unit (4096-point layout) and another unit type answering only the
// 64-point tables. The panes come from the area commands, their buttons from the panes, so a new
// pane or button is covered as soon as it exists. Each check is a rule every pane keeps:
//   - any of its buttons pressed while the device box names the other device (typed, no Enter):
//     neither device is written, no window opens, and the pane shows the other device now;
//   - its device deleted (as another window's Delete... does) while it shows that device's
//     values: nothing is written, the pane is emptied, the window has no device and says so, and
//     picking the device again opens the same area on it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InspectOnDemoDevice.h"
#include "controls/ControlIds.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "memmap/areas/CMM_NokiaTerminalCommConfig.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/FeaturePanePresets.h"
#include "sim/PointBehaviour.h"
#include "sim/PointLayouts.h"
#include "sim/ScratchPadBehaviour.h"
#include "sim/WirelessStatusArea.h"

namespace {

using devsim::LoggedRequest;

constexpr std::uint32_t kOtherUnitType = 78;

// The writes logged, but for the command that asks the GSM terminal for its bearer settings,
// which the read of its pane sends (a constant: nothing of any device's values).
std::size_t WritesIn(const devsim::DeviceSimulator& sim) {
    std::size_t n = 0;
    for (const LoggedRequest& r : sim.Log()) {
        if (r.kind != devsim::RequestKind::Write) continue;
        const bool readsBearers = r.address == CMM_NokiaTerminalCommConfig::kCommandAddress && r.data.size() == 4 &&
                                  r.data[0] == 0 && r.data[1] == 0 && r.data[2] == 0 &&
                                  r.data[3] == CMM_NokiaTerminalCommConfig::kCommandReadBearers;
        n += readsBearers ? 0 : 1;
    }
    return n;
}

class EveryPaneOnTwoDevices : public everywindow::InspectOnDemoDevice {
protected:
    void PresetDevice() override { devsim::WirelessStatus{}.ApplyTo(device); }

    void SetUp() override {
        InspectOnDemoDevice::SetUp();
        if (HasFatalFailure()) return;
        devsim::WirelessStatus{}.ApplyTo(other);
        devsim::DeviceCommandBehaviour::ApplyDemoValues(other);
        devsim::FeaturePanePresets::ApplyDemoValues(other);
        otherCommands.emplace(other);
        devsim::ScratchPadBehaviour::ApplyDemoValues(other);
        devsim::ScratchPadBehaviour::ApplyMaskWrites(other);
        devsim::PresetDemoUnit(other);
        devsim::PresetUnitType(other, kOtherUnitType);
        devsim::SetPointLayout(other, devsim::PointLayout::Points64);
        ASSERT_TRUE(other.Start()) << other.ErrorText();
        first = window->GetDeviceConnection();
        ASSERT_NE(nullptr, first);
        second = std::make_shared<TlvEthernetConnection>("other", 2000, "127.0.0.1", other.TcpPort());
        app->DeviceList().UseDevice(second);
        ASSERT_EQ(first, window->GetDeviceConnection());
    }
    void TearDown() override {
        InspectOnDemoDevice::TearDown();
        other.Stop();
    }

    // Keys into the device box, as the keyboard sends them, and Enter when asked.
    void TypeDevice(const std::string& name, bool enter) {
        QComboBox* box = window->DeviceBox();
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(name));
        if (enter) QTest::keyClick(box, Qt::Key_Return);
        WaitIdle();
    }

    // The pane's push buttons a user may press to act (not those that close the window or help).
    static std::vector<QPointer<QPushButton>> ActingButtons(QWidget* pane) {
        std::vector<QPointer<QPushButton>> buttons;
        for (QPushButton* button : pane->findChildren<QPushButton*>()) {
            const int id = ControlIdOf(button);
            if (id == 1 || id == 2 || id == TlvSelkinDialog::kHelpButtonId) continue;
            if (button->isVisibleTo(pane)) buttons.emplace_back(button);
        }
        return buttons;
    }

    // Every registered pane, opened on the first device and read, handed to check.
    void ForEveryPane(const std::function<void(const InspectAreaCommand&)>& check) {
        int panes = 0;
        for (const InspectAreaCommand& command : InspectAreaCommands()) {
            if (window->GetDeviceConnection() != first) TypeDevice(first->GetName(), true);
            WaitIdle();
            window->OnCommand(command.command);
            WaitIdle();
            if (!window->CurrentPane()) continue;
            ++panes;
            check(command);
        }
        EXPECT_GE(panes, 30);
    }

    std::string Caption() const {
        return static_cast<QGroupBox*>(FindControl(window, TlvDlgInspectMemMap::kPaneFrame))->title().toStdString();
    }

    devsim::DeviceSimulator other;
    std::optional<devsim::DeviceCommandBehaviour> otherCommands;
    TlvInspectHost::Connection first;
    TlvInspectHost::Connection second;
};

TEST_F(EveryPaneOnTwoDevices, AButtonPressedWithAnotherDeviceTypedWritesNeitherDevice) {
    // A window that comes up from a press is a press carried out: noted, then closed.
    std::vector<std::string> opened;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened.push_back(modal->windowTitle().toStdString());
            modal->reject();
        }
    });
    watcher.start(20);
    int pressed = 0;
    ForEveryPane([&](const InspectAreaCommand& command) {
        const std::string pane = command.pane.caption;
        const std::size_t count = ActingButtons(window->CurrentPane()).size();
        for (std::size_t i = 0; i < count; ++i) {
            // Back on the first device with its values read, then the other typed, not entered.
            if (window->GetDeviceConnection() != first) TypeDevice(first->GetName(), true);
            const std::vector<QPointer<QPushButton>> buttons = ActingButtons(window->CurrentPane());
            if (i >= buttons.size() || !buttons[i] || !buttons[i]->isEnabled()) continue;
            QPushButton* button = buttons[i];
            const std::string what = pane + " / " + button->text().toStdString();
            device.ClearLog();
            other.ClearLog();
            opened.clear();
            TypeDevice("other", false);
            QTest::mouseClick(button, Qt::LeftButton);
            WaitIdle();
            QApplication::processEvents();  // a refused job's read follows its press
            WaitIdle();
            ++pressed;
            EXPECT_EQ(second, window->GetDeviceConnection()) << what;
            EXPECT_EQ(0u, WritesIn(device)) << what << ": the device read before was written";
            EXPECT_EQ(0u, WritesIn(other)) << what << ": the other device got values it never gave";
            EXPECT_TRUE(opened.empty()) << what << " opened " << (opened.empty() ? "" : opened.front());
            // The new device's values are on show, or the read's failure (a pane that reads
            // nothing, as the SIM commands, holds no device's values: its press acts).
            const std::string status = Status();
            if (!other.Log().empty())
                EXPECT_TRUE(status.find("other") != std::string::npos || window->IsStatusRed()) << what << ": " << status;
        }
    });
    EXPECT_GE(pressed, 40);
}

TEST_F(EveryPaneOnTwoDevices, ADeviceDeletedElsewhereLeavesNoDeviceAndNothingStale) {
    ForEveryPane([&](const InspectAreaCommand& command) {
        const std::string pane = command.pane.caption;
        const std::string caption = Caption();
        device.ClearLog();
        other.ClearLog();
        app->DeviceList().RemoveDevice(first.get());  // what Delete... of another window does
        WaitIdle();
        EXPECT_EQ(nullptr, window->GetDeviceConnection()) << pane;
        EXPECT_EQ(nullptr, window->CurrentPane()) << pane << ": the deleted device's values stay on show";
        EXPECT_EQ(QString(), window->DeviceBox()->currentText()) << pane;
        EXPECT_EQ(TlvDlgInspectMemMap::kDeviceDeletedText, Status()) << pane;
        EXPECT_TRUE(window->IsStatusRed()) << pane;
        EXPECT_TRUE(device.Log().empty()) << pane;
        EXPECT_TRUE(other.Log().empty()) << pane;
        // Picked again, the device gets the area that was emptied.
        app->DeviceList().UseDevice(first);
        TypeDevice(first->GetName(), true);
        EXPECT_EQ(first, window->GetDeviceConnection()) << pane;
        EXPECT_NE(nullptr, window->CurrentPane()) << pane;
        EXPECT_EQ(caption, Caption()) << pane;
        EXPECT_EQ(0u, WritesIn(device)) << pane;
        EXPECT_EQ(0u, WritesIn(other)) << pane;
    });
}

}  // namespace
