#include "memmap/client/TlvDeviceConnection.h"

#include "framework/util/NetworkUtils.h"

namespace {

// A serial device address is one byte on the line.
bool StoreSerialAddress(std::int32_t& field, unsigned address) {
    if (address >= 256) return false;
    field = static_cast<std::int32_t>(address);
    return true;
}

}  // namespace

// --- TlvDeviceConnection ---------------------------------------------------------------------

bool TlvDeviceConnection::SetName(const std::string& name) {
    name_ = name;
    return true;
}

bool TlvDeviceConnection::SetName(const char* name) {
    return SetName(std::string(name ? name : ""));
}

bool TlvDeviceConnection::SetTimeout(unsigned ms) {
    if (ms < kMinimumTimeoutMs) return false;
    timeoutMs_ = ms;
    return true;
}

bool TlvDeviceConnection::IsEqual(const TlvDeviceConnection& other) const {
    return name_ == other.name_ && connectionType_ == other.connectionType_ &&
           timeoutMs_ == other.timeoutMs_;
}

void TlvDeviceConnection::Copy(const TlvDeviceConnection& other) {
    name_ = other.name_;
    connectionType_ = other.connectionType_;
    timeoutMs_ = other.timeoutMs_;
}

TlvDeviceConnection& TlvDeviceConnection::operator=(const TlvDeviceConnection& other) {
    if (this != &other) Copy(other);
    return *this;
}

// --- TlvEthernetConnection -------------------------------------------------------------------

bool TlvEthernetConnection::SetIPAddress(const std::string& host) {
    host_ = host;
    return true;
}

bool TlvEthernetConnection::SetIPAddress(const char* host) {
    return SetIPAddress(std::string(host ? host : ""));
}

bool TlvEthernetConnection::SetIPAddressNumber(std::uint32_t address) {
    return SetIPAddress(Ipv4ToText(address));
}

bool TlvEthernetConnection::SetPort(unsigned port) {
    if (port > 65535) return false;
    port_ = static_cast<std::int32_t>(port);
    return true;
}

bool TlvEthernetConnection::IsEqual(const TlvEthernetConnection& other) const {
    return host_ == other.host_ && port_ == other.port_ && TlvDeviceConnection::IsEqual(other);
}

void TlvEthernetConnection::Copy(const TlvEthernetConnection& other) {
    TlvDeviceConnection::operator=(other);
    host_ = other.host_;
    port_ = other.port_;
}

TlvEthernetConnection& TlvEthernetConnection::operator=(const TlvEthernetConnection& other) {
    if (this != &other) Copy(other);
    return *this;
}

// --- TlvSerialConnection ---------------------------------------------------------------------

bool TlvSerialConnection::SetSerialAddress(unsigned address) {
    return StoreSerialAddress(serialAddress_, address);
}

bool TlvSerialConnection::SetComPort(unsigned comPort) {
    if (comPort == 0) return false;
    comPort_ = static_cast<std::int32_t>(comPort);
    return true;
}

bool TlvSerialConnection::SetBaudRate(unsigned baud) {
    baud_ = static_cast<std::int32_t>(baud);
    return true;
}

// --- TlvPassThroughConnection ----------------------------------------------------------------

bool TlvPassThroughConnection::SetSerialAddress(unsigned address) {
    return StoreSerialAddress(serialAddress_, address);
}

bool TlvPassThroughConnection::SetControllerPort(int port) {
    controllerPort_ = port;
    return true;
}

bool TlvPassThroughConnection::SetBaudRate(int baud) {
    baud_ = baud;
    return true;
}

bool TlvPassThroughConnection::SetTwoWire(bool twoWire) {
    twoWire_ = twoWire;
    return true;
}

bool TlvPassThroughConnection::SetTwoWire(int twoWire) { return SetTwoWire(twoWire != 0); }
