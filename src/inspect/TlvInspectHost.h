#pragma once
// What an Inspect pane may ask of the window that hosts it: the current device connection, the
// status line, the values panes remember for each other (module, point, raw browser address,
// data type and count, integer display format), a device box look-up, the switch to the
// wireless LAN status pane, and device jobs on the window's worker thread.
//
// Panes know only this interface, so a pane runs as well in a test's fake host as in the
// Inspect window. A pane's device operation is a job: the pane captures its inputs on the GUI
// thread (the connection's shared pointer, module, point, typed values), the synchronous core
// code runs on the worker, and the result comes back to the pane on the GUI thread; it is
// dropped when the pane is gone by then.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/DeviceJobRunner.h"
#include "memmap/client/DeviceAccessSettings.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "platform/UiHooks.h"
#include "memmap/client/UnitTypes.h"

class TlvInspectHost {
public:
    using Connection = std::shared_ptr<TlvDeviceConnection>;

    static constexpr int kMaxSelection = 31;
    static constexpr std::uint32_t kDefaultBrowserAddress = kUnitTypeAddress;

    virtual ~TlvInspectHost() = default;

    // The device the panes talk to; null when none is chosen. A job keeps its own copy of the
    // pointer, so the connection outlives a deletion from the device list meanwhile.
    virtual Connection GetDeviceConnection() const = 0;
    // The status line; it turns red with white text while the text holds "Error" (exact case).
    virtual void SetStatusText(const QString& text) = 0;
    // A failure told in words without "Error" (a command the device refused, a device not
    // reached): the status line shows it red all the same.
    virtual void SetErrorStatusText(const QString& text) { SetStatusText(text); }
    // The connection of the device box entry named so (case ignored); null when none. Only a
    // look-up: nothing is added to the device list.
    virtual Connection FindDeviceConnection(const QString& name) const = 0;
    // The text of the device box as it stands (typed or chosen); the current device's name
    // where there is no box.
    virtual QString DeviceBoxText() const {
        const Connection connection = GetDeviceConnection();
        return connection ? QString::fromLatin1(connection->GetName()) : QString();
    }
    // Replaces the current pane by the wireless LAN status pane.
    virtual void ShowWirelessLanStatus() = 0;
    // A pane's own Close or Cancel (commands 1 and 2) closes the whole window.
    virtual void CloseWindow() = 0;

    // Runs job on the window's worker; done runs on the GUI thread with the job's result unless
    // requester was destroyed meanwhile. False (nothing started) while another job runs.
    virtual bool StartDeviceJob(QObject* requester, DeviceJobRunner::Job job, DeviceJobRunner::Done done) = 0;
    virtual bool IsDeviceJobRunning() const = 0;
    // The stop request of the jobs: asked for when the window closes, so that a job's clients
    // send nothing more and stop waiting for answers. Empty: jobs are never stopped.
    virtual std::function<bool()> DeviceJobStop() const { return {}; }
    // The application's device access settings and user-interface hooks; the hooks may be
    // called from a job (their calls are posted to the GUI thread).
    virtual const DeviceAccessSettings& DeviceAccess() const = 0;
    virtual platform::UiHooks& JobUi() = 0;

    // The warning that goes with refusing the newer controller family is shown once per window
    // and device, however often a pane or the auto-refresh tries again.
    bool RefusalWarningShown(const Connection& connection) const {
        for (const auto& warned : m_refusalWarned)
            if (connection && warned.lock() == connection) return true;
        return false;
    }
    void SetRefusalWarningShown(const Connection& connection) {
        if (connection && !RefusalWarningShown(connection)) m_refusalWarned.push_back(connection);
    }

    // --- values the panes remember for each other
    int GetSelectedModule() const { return m_selectedModule; }
    // 0..31; other values are ignored.
    void SetSelectedModule(int module) {
        if (module >= 0 && module <= kMaxSelection) m_selectedModule = module;
    }
    int GetSelectedPoint() const { return m_selectedPoint; }
    void SetSelectedPoint(int point) {
        if (point >= 0 && point <= kMaxSelection) m_selectedPoint = point;
    }
    std::uint32_t GetBrowserAddress() const { return m_browserAddress; }
    void SetBrowserAddress(std::uint32_t address) { m_browserAddress = address; }
    int GetBrowserDataType() const { return m_browserDataType; }
    void SetBrowserDataType(int type) { m_browserDataType = type; }
    int GetBrowserCount() const { return m_browserCount; }
    void SetBrowserCount(int count) { m_browserCount = count; }
    // 0 decimal, 1 hexadecimal, 2 binary; any other value stores 0.
    int GetDisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(int format) { m_displayFormat = format >= 0 && format <= 2 ? format : 0; }

private:
    int m_selectedModule = 0;
    int m_selectedPoint = 0;
    std::uint32_t m_browserAddress = kDefaultBrowserAddress;
    int m_browserDataType = 2;
    int m_browserCount = 1;
    int m_displayFormat = 0;
    std::vector<std::weak_ptr<TlvDeviceConnection>> m_refusalWarned;
};
