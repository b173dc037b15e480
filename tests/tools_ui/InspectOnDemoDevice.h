#pragma once
// The Inspect window connected to a simulated device laid out as the demo unit, with the command,
// feature, scratch-pad and point values the demo shows: for checks that run over every pane.

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EveryWindowFixture.h"
#include "app/ToolDialogs.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/DeviceSimulator.h"
#include "sim/FeaturePanePresets.h"
#include "sim/PointBehaviour.h"
#include "sim/ScratchPadBehaviour.h"
#include "support/RecordingClock.h"

namespace everywindow {

class InspectOnDemoDevice : public EveryWindow {
protected:
    // Bytes of the device as a read found them, by address.
    using Snapshot = std::map<std::uint32_t, std::uint8_t>;

    void SetUp() override {
        EveryWindow::SetUp();
        if (HasFatalFailure()) return;
        devsim::DeviceCommandBehaviour::ApplyDemoValues(device);
        devsim::FeaturePanePresets::ApplyDemoValues(device);
        commands.emplace(device);
        devsim::ScratchPadBehaviour::ApplyDemoValues(device);
        devsim::ScratchPadBehaviour::ApplyMaskWrites(device);
        PresetDevice();
        devsim::PresetDemoUnit(device);
        PresetPoints();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        opened = app->Dialogs().OpenModeless(tool_dialogs::kInspectWindow,
                                             {"127.0.0.1", false, device.TcpPort(), connectionTimeoutMs},
                                             app->GetMainWindow());
        window = dynamic_cast<TlvDlgInspectMemMap*>(opened.data());
        ASSERT_NE(nullptr, window);
    }
    void TearDown() override {
        if (opened) opened->close();
        QApplication::processEvents();
        EveryWindow::TearDown();
        device.Stop();
    }

    // Values a check needs besides the demo's: before the demo unit's layout, and after it.
    virtual void PresetDevice() {}
    virtual void PresetPoints() {}

    void WaitIdle() {
        QElapsedTimer timer;
        timer.start();
        do QApplication::processEvents(QEventLoop::AllEvents, 20);
        while (window->IsDeviceJobRunning() && timer.elapsed() < 15000);
        QApplication::processEvents();
    }

    std::string Status() const { return window->StatusText().toStdString(); }

    // Every registered pane and custom window of the window: how each is opened, and its name.
    struct PaneOpener {
        std::function<void()> open;
        std::string name;
    };
    std::vector<PaneOpener> EveryPaneOpener() {
        std::vector<PaneOpener> openers;
        for (const InspectAreaCommand& command : InspectAreaCommands())
            openers.push_back({[this, number = command.command] { window->OnCommand(number); }, command.pane.caption});
        for (std::size_t i = 0; i < window->CustomWindows().size(); ++i)
            openers.push_back({[this, i] { window->OpenCustomWindow(i); }, "custom window " + std::to_string(i)});
        return openers;
    }

    // What the reads since the last ClearLog took from the device, as it holds it now.
    Snapshot ReadBytes() const {
        Snapshot bytes;
        for (const devsim::LoggedRequest& r : device.Log()) {
            if (r.kind != devsim::RequestKind::Read) continue;
            const std::vector<std::uint8_t> now = device.GetBytes(r.address, r.length);
            for (std::size_t i = 0; i < now.size(); ++i) bytes[r.address + static_cast<std::uint32_t>(i)] = now[i];
        }
        return bytes;
    }

    std::vector<devsim::LoggedRequest> Writes() const {
        std::vector<devsim::LoggedRequest> writes;
        for (const devsim::LoggedRequest& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) writes.push_back(r);
        return writes;
    }

    // The time-out of the window's device connection (a check of silent devices sets a short one).
    int connectionTimeoutMs = 2000;
    devsim::DeviceSimulator device;
    std::optional<devsim::DeviceCommandBehaviour> commands;
    testsupport::RecordingClock clock;
    QPointer<QWidget> opened;
    TlvDlgInspectMemMap* window = nullptr;
};

}  // namespace everywindow
