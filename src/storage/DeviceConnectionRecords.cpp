/*
 * Reads and writes the stored device connections. The reader takes nine fields in a fixed order
 * and skips unknown kinds. It refuses a non-serial port outside 0 to 65535 and builds an Ethernet,
 * serial or pass-through connection from the fields that kind uses. The writer walks the store's
 * connection list and writes the same nine columns, putting a blank word where a kind has no
 * value, so every line keeps the layout the reader counts on.
 */
#include "storage/DeviceConnectionRecords.h"

#include <memory>
#include <string>

#include "framework/text/AsciiCase.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/CVNXStorage.h"
#include "storage/IoUnitRecords.h"
#include "storage/TagFileModel.h"
#include "storage/TagValueCodec.h"

namespace {

constexpr std::string_view kConnectionKind = "connection";
constexpr std::string_view kTwoWire = "2-Wire";

}  // namespace

TagOutcome ReadDeviceConnectionRecord(TagReadContext& context) {
    std::string name, host;
    std::string_view kindToken, timeoutToken, portToken, addressToken, serialPortToken, baudToken, wiringToken;
    // A missing field fails the line as a whole (Failed, not Refused).
    if (!context.NextText(name) || !context.Next(kindToken) || !context.Next(timeoutToken) ||
        !context.NextText(host) || !context.Next(portToken) || !context.Next(addressToken) ||
        !context.Next(serialPortToken) || !context.Next(baudToken) || !context.Next(wiringToken))
        return TagOutcome::Failed;

    const int kind = tagvalue::ReadInt(kindToken);
    // A kind outside the range from Ethernet to pass-through is skipped without a message.
    if (kind < TlvDeviceConnection::kTypeEthernet || kind > TlvDeviceConnection::kTypePassThrough)
        return TagOutcome::Ignored;
    // Kept as stored, also below the dialog's lower limit: the connection constructors take any
    // time-out, and a refused line would lose the connection at the next save.
    const int timeout = tagvalue::ReadInt(timeoutToken);
    const int port = tagvalue::ReadInt(portToken);
    // A serial connection has no TCP port, so its port column, a blank on writing, is not checked.
    if (kind != TlvDeviceConnection::kTypeSerial && (port < 0 || port > 0xFFFF)) {
        context.Error(kTagPortOutOfRange, portToken);
        return TagOutcome::Refused;
    }
    // The address is cut to 16 bits, so 65537 reads as 1.
    const int address = static_cast<std::uint16_t>(tagvalue::ReadInt(addressToken));
    const int serialPort = tagvalue::ReadInt(serialPortToken);
    const int baud = tagvalue::ReadInt(baudToken);
    // The time-out is passed on unsigned; a negative stored value becomes a large unsigned one,
    // for example -1 becomes 4294967295 with a 32-bit unsigned.
    const auto ms = static_cast<unsigned>(timeout);

    std::unique_ptr<TlvDeviceConnection> connection;
    if (kind == TlvDeviceConnection::kTypeEthernet)
        connection = std::make_unique<TlvEthernetConnection>(name, ms, host, port);
    else if (kind == TlvDeviceConnection::kTypeSerial)
        connection = std::make_unique<TlvSerialConnection>(name, ms, address, serialPort, baud);
    else
        connection = std::make_unique<TlvPassThroughConnection>(name, ms, host, port, address, serialPort, baud,
                                                                AsciiEqualNoCase(wiringToken, kTwoWire));
    context.Model().storage->Connections().Add(std::move(connection));
    return TagOutcome::Stored;
}

void WriteDeviceConnectionRecords(TagWriteContext& context) {
    for (const auto& entry : context.Model().storage->Connections().Entries()) {
        // On failure the loop goes on but skips every remaining entry.
        if (!entry || context.Failed()) continue;
        const int kind = entry->GetConnectionType();
        if (kind < TlvDeviceConnection::kTypeEthernet || kind > TlvDeviceConnection::kTypePassThrough) continue;
        const std::string name = entry->GetName();
        TagLine line(context, "DEVICECONNECTION", kConnectionKind, name);
        line.Text(name, "name").Int(kind).Int(static_cast<std::int32_t>(entry->GetTimeout()));
        // The casts are tried in this order; an entry that matches none of them gets a line with
        // only its name, kind and time-out.
        if (const auto* serial = dynamic_cast<const TlvSerialConnection*>(entry.get())) {
            // The two blanks stand in for the host and port columns.
            line.Word(" ").Word(" ").Int(serial->GetSerialAddress()).Int(serial->GetComPort());
            line.Int(serial->GetBaudRate()).Word(" ");
        } else if (const auto* through = dynamic_cast<const TlvPassThroughConnection*>(entry.get())) {
            line.Text(through->GetIPAddress(), "host").Int(through->GetPort()).Int(through->GetSerialAddress());
            line.Int(through->GetControllerPort()).Int(through->GetBaudRate());
            line.Word(through->IsTwoWire() ? kTwoWire : "4-Wire");
        } else if (const auto* ethernet = dynamic_cast<const TlvEthernetConnection*>(entry.get())) {
            line.Text(ethernet->GetIPAddress(), "host").Int(ethernet->GetPort());
            // The four blanks fill the address, serial port, baud and wiring columns.
            line.Word(" ").Word(" ").Word(" ").Word(" ");
        }
    }
}
