#pragma once
// The device connection of an I/O unit as the unit's clipboard copy carries it: the kind of
// road, its values and the time-out. It has no name of its own: a unit's connection bears the
// unit's name, which a paste gives anew.

#include <memory>
#include <string>

#include "framework/archive/TlvPersistent.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/IoUnitEditing.h"

class TlvClipboardConnection : public TlvPersistent {
    TLV_DECLARE_CLASS(TlvClipboardConnection)

public:
    TlvClipboardConnection() = default;
    // The connection's kind must be Ethernet, serial or pass-through.
    explicit TlvClipboardConnection(const TlvDeviceConnection& connection);

    static bool IsCarriedKind(int connectionType) {
        return connectionType >= TlvDeviceConnection::kTypeEthernet &&
               connectionType <= TlvDeviceConnection::kTypePassThrough;
    }

    const IoUnitConnectionValues& GetValues() const noexcept { return m_values; }
    unsigned GetTimeout() const noexcept { return m_timeoutMs; }
    // The connection under the name.
    std::unique_ptr<TlvDeviceConnection> MakeConnection(const std::string& name) const;

    // Schema 1: the connection kind (1 Ethernet, 2 serial, 3 pass-through), the time-out, the
    // host, port, serial address, COM port, controller serial port, baud rate and two-wire flag.
    // Loading refuses another kind.
    void Serialize(TlvArchive& ar) override;

private:
    IoUnitConnectionValues m_values;
    unsigned m_timeoutMs = TlvDeviceConnection::kDefaultTimeoutMs;
};
