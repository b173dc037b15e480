/*
 * Setters, comparisons and copies for stored device connections. Each setter either stores its
 * value and returns true or, for a value out of range, returns false and keeps the old value. The
 * char-pointer overloads turn null into an empty text and hand over to the string overloads. The
 * Ethernet road compares and copies its base part through the base class's own members, with host
 * and port handled beside them.
 */
#include "memmap/client/TlvDeviceConnection.h"

#include "framework/util/NetworkUtils.h"

namespace {

// A serial device address is one byte on the line.
bool StoreSerialAddress(std::int32_t& field, unsigned address) {
    // 256 is the first value that does not fit in one byte, so 0..255 pass. The serial and
    // pass-through roads both use this helper, so both keep the same limit.
    if (address >= 256) return false;
    field = static_cast<std::int32_t>(address);
    return true;
}

}  // namespace

// --- TlvDeviceConnection ---------------------------------------------------------------------

bool TlvDeviceConnection::SetName(const std::string& name) {
    m_name = name;
    return true;
}

bool TlvDeviceConnection::SetName(const char* name) {
    return SetName(std::string(name ? name : ""));
}

bool TlvDeviceConnection::SetTimeout(unsigned ms) {
    // 9 ms is refused and the old value kept, while 10 is the lowest accepted. The constructors
    // that take a time-out store it without this check.
    if (ms < kMinimumTimeoutMs) return false;
    m_timeoutMs = ms;
    return true;
}

bool TlvDeviceConnection::IsEqual(const TlvDeviceConnection& other) const {
    // The connection type takes part, so an Ethernet and a pass-through connection with the same
    // name and time-out are unequal at this level.
    return m_name == other.m_name && m_connectionType == other.m_connectionType &&
           m_timeoutMs == other.m_timeoutMs;
}

void TlvDeviceConnection::Copy(const TlvDeviceConnection& other) {
    m_name = other.m_name;
    m_connectionType = other.m_connectionType;
    m_timeoutMs = other.m_timeoutMs;
}

TlvDeviceConnection& TlvDeviceConnection::operator=(const TlvDeviceConnection& other) {
    // Self-assignment skips the copy. Copy writes all three base fields, the type included.
    if (this != &other) Copy(other);
    return *this;
}

// --- TlvEthernetConnection -------------------------------------------------------------------

bool TlvEthernetConnection::SetIPAddress(const std::string& host) {
    m_host = host;
    return true;
}

bool TlvEthernetConnection::SetIPAddress(const char* host) {
    return SetIPAddress(std::string(host ? host : ""));
}

bool TlvEthernetConnection::SetIPAddressNumber(std::uint32_t address) {
    // The number is turned into dotted text and stored like any typed host text, so this always
    // succeeds.
    return SetIPAddress(Ipv4ToText(address));
}

bool TlvEthernetConnection::SetPort(unsigned port) {
    // 0..65535 are accepted, port 0 included; 65536 returns false.
    if (port > 65535) return false;
    m_port = static_cast<std::int32_t>(port);
    return true;
}

bool TlvEthernetConnection::IsEqual(const TlvEthernetConnection& other) const {
    return m_host == other.m_host && m_port == other.m_port && TlvDeviceConnection::IsEqual(other);
}

void TlvEthernetConnection::Copy(const TlvEthernetConnection& other) {
    // The protected base assignment copies name, type and time-out; host and port follow.
    TlvDeviceConnection::operator=(other);
    m_host = other.m_host;
    m_port = other.m_port;
}

TlvEthernetConnection& TlvEthernetConnection::operator=(const TlvEthernetConnection& other) {
    if (this != &other) Copy(other);
    return *this;
}

// --- TlvSerialConnection ---------------------------------------------------------------------

bool TlvSerialConnection::SetSerialAddress(unsigned address) {
    return StoreSerialAddress(m_serialAddress, address);
}

bool TlvSerialConnection::SetComPort(unsigned comPort) {
    // COM ports count from 1, so 0 is refused; there is no upper limit here.
    if (comPort == 0) return false;
    m_comPort = static_cast<std::int32_t>(comPort);
    return true;
}

bool TlvSerialConnection::SetBaudRate(unsigned baud) {
    // There is no range check: every rate is stored.
    m_baud = static_cast<std::int32_t>(baud);
    return true;
}

// --- TlvPassThroughConnection ----------------------------------------------------------------

bool TlvPassThroughConnection::SetSerialAddress(unsigned address) {
    return StoreSerialAddress(m_serialAddress, address);
}

bool TlvPassThroughConnection::SetControllerPort(int port) {
    m_controllerPort = port;
    return true;
}

bool TlvPassThroughConnection::SetBaudRate(int baud) {
    m_baud = baud;
    return true;
}

bool TlvPassThroughConnection::SetTwoWire(bool twoWire) {
    m_twoWire = twoWire;
    return true;
}

// Any non-zero value stores true; for example, 2 gives true and 0 gives false.
bool TlvPassThroughConnection::SetTwoWire(int twoWire) { return SetTwoWire(twoWire != 0); }
