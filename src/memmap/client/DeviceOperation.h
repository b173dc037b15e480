#pragma once
// One device operation: a client opened (by an opener), the operation's requests run on it,
// the client closed, and the result handed back as a code and the status text of that code.
// Every engine makes its trips here (OpenRunClose); windows build an operation through an engine
// and start it through their starter; none opens a client by hand.
//
// A window's inputs are captured on the GUI thread (the target); the operation itself runs on a
// worker and uses no Qt.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "memmap/client/DeviceAccessSettings.h"
#include "memmap/client/ErrorCodeText.h"
#include "memmap/client/DeviceSequences.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "platform/UiHooks.h"

// What an operation needs to reach the device.
struct DeviceTarget {
    DeviceAccessSettings settings;
    platform::UiHooks* ui = nullptr;
    std::shared_ptr<TlvDeviceConnection> connection;
    // The refusal warning of the newer controller family is shown at most once per window and
    // device: false when it was shown already.
    bool showRefusalWarning = true;
    // The stop request of the window's jobs: the clients opened for it send nothing more and
    // stop waiting once it is asked for (TlvFrellIoMemMap::SetStopRequest); empty: none.
    StopCheck stop;
};

struct DeviceOpenOptions {
    DeviceOpenOptions(std::optional<int> timeout = std::nullopt, bool skipRestart = false)
        : timeoutMs(timeout), skipRestartCheck(skipRestart) {}
    std::optional<int> timeoutMs;  // in place of the connection's own time-out
    bool skipRestartCheck = false;
};

// Opens client on the target's connection (power-up clear off, restart check on unless
// skipped); the once-only refusal warning applies. The client ends its requests at the first
// one left unanswered (TlvFrellIoMemMap::SetEndAfterLostRequest).
int OpenDeviceTarget(const DeviceTarget& target, TlvFrellIoMemMap& client, const DeviceOpenOptions& options = {});

// How an operation opens its client.
using DeviceOpener = std::function<int(TlvFrellIoMemMap& client)>;
DeviceOpener OpenerFor(DeviceTarget target, DeviceOpenOptions options = {});
// By an Ethernet host as text (as typed or stored), for the tools and the send that
// name a device by its address.
DeviceOpener EthernetOpener(DeviceAccessSettings settings, platform::UiHooks* ui, std::string host, int port,
                            int timeoutMs, bool clearPowerUp, bool skipRestartCheck = false);
// By an Ethernet address in host byte order, for the tools that name a device by its address.
DeviceOpener EthernetOpenerByIp(DeviceAccessSettings settings, platform::UiHooks* ui, std::uint32_t ipHostOrder,
                                int port, int timeoutMs, bool clearPowerUp);

// The one result record of a trip to the device. Flows that say more (the feature pages' read
// and write, the store flows) derive from it, so a trip hands one record from the worker to the
// window.
struct DeviceOperationResult {
    int code = kMemMapSuccess;
    bool opened = false;  // the client opened (a failure came from the requests)
    // What the window shows for the trip: the code's error text (empty on success), or the text
    // a flow puts in its place. A failed open's text is followed by openProblem.
    std::string status;
    // Why the open failed where the road can tell (a serial port's device and the system's
    // reason); empty otherwise.
    std::string openProblem;
};

// Sets the record of a failed open: the code's error text followed by the road's own reason.
template <class Client>
void SetOpenFailure(const Client& client, DeviceOperationResult& result) {
    if constexpr (requires { client.OpenProblem(); }) result.openProblem = client.OpenProblem();
    result.status = DeviceErrorText(result.code);
    if (!result.openProblem.empty()) result.status += " - " + result.openProblem;
}

// Runs on the worker; stop tells when the window wants it to end.
using DeviceOperation = std::function<DeviceOperationResult(const StopCheck& stop)>;

// Open, requests, close: the one trip every operation and flow makes. A failed open gives its
// own code and the requests do not run. result gets the code, whether the client opened, and the
// code's error text.
template <class Client = TlvFrellIoMemMap>
void OpenRunClose(const DeviceOpener& open, const std::function<int(Client& client)>& requests,
                  DeviceOperationResult& result) {
    Client client;
    result.code = open(client);
    result.opened = result.code == kMemMapSuccess;
    if (result.opened) result.code = requests(client);
    client.Close();
    if (!result.opened)
        SetOpenFailure(client, result);
    else
        result.status = result.code == kMemMapSuccess ? std::string() : DeviceErrorText(result.code);
}

// A trip whose requests give an outcome of their own (the caller keeps it) rather than a code:
// they run when the client opened. The record says whether it did, with the open's code.
template <class Client = TlvFrellIoMemMap>
DeviceOperationResult RunOnOpenedClient(const DeviceOpener& open,
                                        const std::type_identity_t<std::function<void(Client& client)>>& requests) {
    DeviceOperationResult trip;
    OpenRunClose<Client>(
        open,
        [&](Client& client) {
            requests(client);
            return static_cast<int>(kMemMapSuccess);
        },
        trip);
    return trip;
}

// An operation of one trip (OpenRunClose) whose requests fill the flow's own record (Result,
// derived from DeviceOperationResult) besides the code: what the window shows comes back in the
// record the trip returns. start: the record before the trip (what the window sees when the
// open fails and the requests never run).
template <class Result, class Client = TlvFrellIoMemMap>
std::function<Result(const StopCheck& stop)> MakeDeviceTrip(
    DeviceOpener open,
    std::type_identity_t<std::function<int(Client& client, const StopCheck& stop, Result& result)>> requests,
    std::type_identity_t<Result> start = {}) {
    static_assert(std::is_base_of_v<DeviceOperationResult, Result>);
    return [open = std::move(open), requests = std::move(requests), start = std::move(start)](const StopCheck& stop) {
        Result result = start;
        OpenRunClose<Client>(open, [&](Client& client) { return requests(client, stop, result); }, result);
        return result;
    };
}

// An operation of one trip (OpenRunClose) that gives the code only.
template <class Client = TlvFrellIoMemMap>
DeviceOperation MakeDeviceOperation(DeviceOpener open, std::function<int(Client& client, const StopCheck& stop)> requests) {
    return MakeDeviceTrip<DeviceOperationResult, Client>(
        std::move(open), [requests = std::move(requests)](Client& client, const StopCheck& stop, DeviceOperationResult&) {
            return requests(client, stop);
        });
}

// A client that stays open between the operations of one window (a status view polled every
// second); it closes with its last holder.
struct KeptDeviceClient {
    TlvFrellIoMemMap client;
};

// An operation on a kept client: closed first when close, opened when open (a failed open
// closes it again and ends the operation with its code), then the requests, which close it
// themselves when they find the device gone. opened: the requests ran. The requests may fill
// the flow's own record, as in MakeDeviceTrip.
template <class Result = DeviceOperationResult>
std::function<Result(const StopCheck& stop)> MakeKeptDeviceOperation(
    std::shared_ptr<KeptDeviceClient> kept, DeviceOpener opener, bool close, bool open,
    std::type_identity_t<std::function<int(TlvFrellIoMemMap& client, const StopCheck& stop, Result& result)>> requests) {
    static_assert(std::is_base_of_v<DeviceOperationResult, Result>);
    return [kept = std::move(kept), opener = std::move(opener), close, open,
            requests = std::move(requests)](const StopCheck& stop) {
        Result result;
        TlvFrellIoMemMap& client = kept->client;
        if (close) client.Close();
        if (open) {
            result.code = opener(client);
            if (result.code != kMemMapSuccess) {
                client.Close();
                SetOpenFailure(client, result);
                return result;
            }
        }
        result.opened = true;
        result.code = requests(client, stop, result);
        if (result.code != kMemMapSuccess) result.status = DeviceErrorText(result.code);
        return result;
    };
}
