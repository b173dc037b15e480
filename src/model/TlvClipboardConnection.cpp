/*
 * Copies a device connection's kind, settings and time-out into an IoUnitConnectionValues with no
 * name of its own. MakeConnection later rebuilds a named connection from them through
 * MakeUnitConnection. Serialize writes or reads the same values in one fixed field order. The two
 * helpers translate between the archive's connection type codes and the Kind enumeration.
 */
#include "model/TlvClipboardConnection.h"

#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvClipboardConnection, TlvPersistent, 1)

namespace {

using Kind = IoUnitConnectionValues::Kind;

// Network, and any value the switch does not list, falls through to the Ethernet code, so
// KindOf(ConnectionTypeOf(k)) gives k back for each of the three kinds.
int ConnectionTypeOf(Kind kind) {
    switch (kind) {
    case Kind::SerialDirect: return TlvDeviceConnection::kTypeSerial;
    case Kind::PassThrough: return TlvDeviceConnection::kTypePassThrough;
    case Kind::Network: break;
    }
    return TlvDeviceConnection::kTypeEthernet;
}

// Every code other than serial or pass-through, the Ethernet code included, becomes Network.
Kind KindOf(int connectionType) {
    if (connectionType == TlvDeviceConnection::kTypeSerial) return Kind::SerialDirect;
    if (connectionType == TlvDeviceConnection::kTypePassThrough) return Kind::PassThrough;
    return Kind::Network;
}

}  // namespace

TlvClipboardConnection::TlvClipboardConnection(const TlvDeviceConnection& connection)
    : m_timeoutMs(connection.GetTimeout()) {
    m_values.kind = KindOf(connection.GetConnectionType());
    // The casts choose which values to copy; the fields a connection's class does not supply keep
    // the defaults of IoUnitConnectionValues.
    if (const auto* serial = dynamic_cast<const TlvSerialConnection*>(&connection)) {
        m_values.serialAddress = serial->GetSerialAddress();
        m_values.comPort = serial->GetComPort();
        m_values.baud = serial->GetBaudRate();
    } else if (const auto* ethernet = dynamic_cast<const TlvEthernetConnection*>(&connection)) {
        m_values.host = ethernet->GetIPAddress();
        m_values.port = ethernet->GetPort();
        // Pass-through values are taken only when the connection also casts to
        // TlvEthernetConnection, so its host and port come from the enclosing branch.
        if (const auto* through = dynamic_cast<const TlvPassThroughConnection*>(&connection)) {
            m_values.serialAddress = through->GetSerialAddress();
            m_values.controllerSerialPort = through->GetControllerPort();
            m_values.baud = through->GetBaudRate();
            m_values.twoWire = through->IsTwoWire();
        }
    }
}

std::unique_ptr<TlvDeviceConnection> TlvClipboardConnection::MakeConnection(const std::string& name) const {
    return MakeUnitConnection(name, m_values, m_timeoutMs);
}

void TlvClipboardConnection::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        // The loader reads the fields in exactly this order; changing either side alone breaks
        // every stored archive.
        w.WriteInt32(ConnectionTypeOf(m_values.kind));
        w.WriteDword(m_timeoutMs);
        w.WriteString(m_values.host);
        w.WriteInt32(m_values.port);
        w.WriteInt32(m_values.serialAddress);
        w.WriteInt32(m_values.comPort);
        w.WriteInt32(m_values.controllerSerialPort);
        w.WriteInt32(m_values.baud);
        w.WriteInt32(m_values.twoWire ? 1 : 0);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    const int type = r.ReadInt32();
    // The kind check runs only while the reader is still good; after an earlier failure the reads
    // continue and the IsOk test below returns.
    if (r.IsOk() && !IsCarriedKind(type)) {
        r.Fail("a device connection of no kind");
        return;
    }
    // Reading into a local and assigning only after the final IsOk leaves the object unchanged
    // when any field fails.
    IoUnitConnectionValues values;
    values.kind = KindOf(type);
    const unsigned timeout = r.ReadDword();
    values.host = r.ReadString().str();
    values.port = r.ReadInt32();
    values.serialAddress = r.ReadInt32();
    values.comPort = r.ReadInt32();
    values.controllerSerialPort = r.ReadInt32();
    values.baud = r.ReadInt32();
    values.twoWire = r.ReadInt32() != 0;
    if (!r.IsOk()) return;
    m_values = std::move(values);
    m_timeoutMs = timeout;
}
