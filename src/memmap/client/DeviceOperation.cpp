/*
 * Builds the openers that device operations call on their worker. Each captures what it needs by
 * value and, when given a client, opens it through the connection opening functions. The target
 * road also sets the window's stop request and ends the client's requests after the first
 * unanswered one. It runs the user interface through a filter that holds back the newer controller
 * family's refusal warning when the window has shown it before. When no user interface is given, a
 * silent one stands in.
 */
#include "memmap/client/DeviceOperation.h"

#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/UnitTypes.h"

namespace {

// Passes every message on but the refusal warning of the newer controller family, which the
// window has shown for this device already.
class RefusalWarningFilter final : public platform::UiHooks {
public:
    RefusalWarningFilter(platform::UiHooks& inner, bool show) : m_inner(inner), m_show(show) {}
    platform::Answer Message(const std::string& text, const std::string& caption, platform::MessageIcon icon,
                             platform::Buttons buttons) override {
        // Matched by full text equality with ZantisWarningText; the held-back warning answers Ok
        // as though the user had dismissed it, while every other message and the busy cursor calls
        // reach the inner hooks.
        if (!m_show && text == ZantisWarningText()) return platform::Answer::Ok;
        return m_inner.Message(text, caption, icon, buttons);
    }
    void BeginBusy() override { m_inner.BeginBusy(); }
    void EndBusy() override { m_inner.EndBusy(); }

private:
    platform::UiHooks& m_inner;
    bool m_show;
};

}  // namespace

int OpenDeviceTarget(const DeviceTarget& target, TlvFrellIoMemMap& client, const DeviceOpenOptions& options) {
    platform::SilentUiHooks silent;
    // silent lives until this function returns, which covers the whole open the filter is used
    // for.
    RefusalWarningFilter ui(target.ui ? *target.ui : silent, target.showRefusalWarning);
    client.SetStopRequest(target.stop);
    // A window's trip ends within one time-out of the first request the device leaves
    // unanswered: the requests after it would only wait their own time-outs in vain.
    client.SetEndAfterLostRequest(true);
    // clearPowerUp is fixed false, so a restarted device is cleared with a message unless the
    // options skip the restart check; an empty timeout becomes a null pointer, letting the
    // connection's own time-out apply.
    return OpenDeviceConnection(target.settings, ui, client, target.connection.get(),
                                options.timeoutMs ? &*options.timeoutMs : nullptr, false, options.skipRestartCheck);
}

DeviceOpener OpenerFor(DeviceTarget target, DeviceOpenOptions options) {
    // target is moved into the closure, so its shared connection stays alive as long as the opener
    // does.
    return [target = std::move(target), options](TlvFrellIoMemMap& client) {
        return OpenDeviceTarget(target, client, options);
    };
}

DeviceOpener EthernetOpener(DeviceAccessSettings settings, platform::UiHooks* ui, std::string host, int port,
                            int timeoutMs, bool clearPowerUp, bool skipRestartCheck) {
    return [settings = std::move(settings), ui, host = std::move(host), port, timeoutMs, clearPowerUp,
            skipRestartCheck](TlvFrellIoMemMap& client) {
        // ui is held as a raw pointer, so a non-null one must outlive every call of the opener; a
        // null one gets a fresh silent hooks object on each call.
        platform::SilentUiHooks silent;
        return OpenEthernetConnection(settings, ui ? *ui : silent, client, host.c_str(), port, timeoutMs, clearPowerUp,
                                      skipRestartCheck);
    };
}

DeviceOpener EthernetOpenerByIp(DeviceAccessSettings settings, platform::UiHooks* ui, std::uint32_t ipHostOrder,
                                int port, int timeoutMs, bool clearPowerUp) {
    return [settings = std::move(settings), ui, ipHostOrder, port, timeoutMs, clearPowerUp](TlvFrellIoMemMap& client) {
        platform::SilentUiHooks silent;
        return OpenEthernetConnectionByIp(settings, ui ? *ui : silent, client, ipHostOrder, port, timeoutMs,
                                          clearPowerUp, false);
    };
}
