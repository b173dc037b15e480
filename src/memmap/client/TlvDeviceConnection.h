#pragma once
// A stored way to reach one device: a display name, the kind of road (Ethernet, serial COM
// port, or a serial device behind an Ethernet controller's serial port), the time-out and the
// road's own parameters. Plain values: a connection never touches a device itself; the opening
// functions (DeviceConnectionOpen.h) turn one into an open client.
//
// Setters refuse out-of-range values by returning false and keeping the old value; callers show
// their own messages.

#include <cstdint>
#include <string>

class TlvDeviceConnection {
public:
    static constexpr int kTypeNone = 0;
    static constexpr int kTypeEthernet = 1;
    static constexpr int kTypeSerial = 2;
    static constexpr int kTypePassThrough = 3;

    static constexpr unsigned kDefaultTimeoutMs = 1000;
    static constexpr unsigned kMinimumTimeoutMs = 10;

    TlvDeviceConnection() = default;
    TlvDeviceConnection(const TlvDeviceConnection&) = default;
    virtual ~TlvDeviceConnection() = default;

    int GetConnectionType() const { return m_connectionType; }
    std::string GetName() const { return m_name; }
    const char* GetNameChars() const { return m_name.c_str(); }
    unsigned GetTimeout() const { return m_timeoutMs; }

    bool SetName(const std::string& name);
    bool SetName(const char* name);  // null stores an empty name
    // False and unchanged below 10 ms.
    bool SetTimeout(unsigned ms);

    // Names equal, case counting; same type; same time-out.
    bool IsEqual(const TlvDeviceConnection& other) const;
    bool operator==(const TlvDeviceConnection& other) const { return IsEqual(other); }
    bool operator!=(const TlvDeviceConnection& other) const { return !IsEqual(other); }

    // Name, type and time-out.
    void Copy(const TlvDeviceConnection& other);

protected:
    // Only a derived road assigns its base part: assigning through the base alone would
    // mix one road's name and time-out with another road's parameters.
    TlvDeviceConnection& operator=(const TlvDeviceConnection& other);
    explicit TlvDeviceConnection(int type) : m_connectionType(type) {}
    TlvDeviceConnection(int type, const std::string& name, unsigned timeoutMs)
        : m_name(name), m_connectionType(type), m_timeoutMs(timeoutMs) {}

private:
    std::string m_name;
    std::int32_t m_connectionType = kTypeNone;
    unsigned m_timeoutMs = kDefaultTimeoutMs;
};

class TlvEthernetConnection : public TlvDeviceConnection {
public:
    static constexpr int kDefaultPort = 2001;

    TlvEthernetConnection() : TlvDeviceConnection(kTypeEthernet) {}
    // The time-out is stored as given (the lower limit of SetTimeout does not apply).
    TlvEthernetConnection(const std::string& name, unsigned timeoutMs, const std::string& host,
                          int port)
        : TlvDeviceConnection(kTypeEthernet, name, timeoutMs), m_host(host), m_port(port) {}
    // The host text is the display name too.
    explicit TlvEthernetConnection(const std::string& host)
        : TlvDeviceConnection(kTypeEthernet, host, kDefaultTimeoutMs), m_host(host) {}
    TlvEthernetConnection(const TlvEthernetConnection&) = default;

    std::string GetIPAddress() const { return m_host; }
    const char* GetIPAddressChars() const { return m_host.c_str(); }
    int GetPort() const { return m_port; }

    bool SetIPAddress(const std::string& host);
    bool SetIPAddress(const char* host);  // null stores an empty text
    // Stores the dotted text of an address in host byte order.
    bool SetIPAddressNumber(std::uint32_t address);
    // False and unchanged above 65535.
    bool SetPort(unsigned port);

    // Host texts equal, case counting; same port; the base parts equal.
    bool IsEqual(const TlvEthernetConnection& other) const;
    bool operator==(const TlvEthernetConnection& other) const { return IsEqual(other); }
    bool operator!=(const TlvEthernetConnection& other) const { return !IsEqual(other); }

    // The base part, then host and port.
    void Copy(const TlvEthernetConnection& other);
    TlvEthernetConnection& operator=(const TlvEthernetConnection& other);

protected:
    // A derived road that names its controller by host and port.
    TlvEthernetConnection(int type, const std::string& name, unsigned timeoutMs,
                          const std::string& host, int port)
        : TlvDeviceConnection(type, name, timeoutMs), m_host(host), m_port(port) {}

private:
    std::string m_host;
    std::int32_t m_port = kDefaultPort;
};

class TlvSerialConnection : public TlvDeviceConnection {
public:
    static constexpr int kDefaultBaud = 230400;

    TlvSerialConnection() : TlvDeviceConnection(kTypeSerial) {}
    TlvSerialConnection(const std::string& name, unsigned timeoutMs, int serialAddress, int comPort,
                        int baud)
        : TlvDeviceConnection(kTypeSerial, name, timeoutMs),
          m_serialAddress(serialAddress),
          m_comPort(comPort),
          m_baud(baud) {}
    TlvSerialConnection(int serialAddress, int comPort, int baud)
        : TlvSerialConnection(std::string(), kDefaultTimeoutMs, serialAddress, comPort, baud) {}

    int GetSerialAddress() const { return m_serialAddress; }
    int GetComPort() const { return m_comPort; }  // 1-based
    int GetBaudRate() const { return m_baud; }

    // False and unchanged at 256 or more.
    bool SetSerialAddress(unsigned address);
    // False and unchanged for 0.
    bool SetComPort(unsigned comPort);
    bool SetBaudRate(unsigned baud);

private:
    std::int32_t m_serialAddress = 0;
    std::int32_t m_comPort = 1;
    std::int32_t m_baud = kDefaultBaud;
};

// A serial device reached through a serial port of an Ethernet controller; the inherited host
// and port name the controller.
class TlvPassThroughConnection : public TlvEthernetConnection {
public:
    static constexpr int kDefaultBaud = 230400;

    TlvPassThroughConnection()
        : TlvEthernetConnection(kTypePassThrough, std::string(), kDefaultTimeoutMs, std::string(),
                                kDefaultPort) {}
    TlvPassThroughConnection(const std::string& name, unsigned timeoutMs,
                             const std::string& controllerHost, int port, int serialAddress,
                             int controllerPort, int baud, bool twoWire)
        : TlvEthernetConnection(kTypePassThrough, name, timeoutMs, controllerHost, port),
          m_serialAddress(serialAddress),
          m_controllerPort(controllerPort),
          m_baud(baud),
          m_twoWire(twoWire) {}

    int GetSerialAddress() const { return m_serialAddress; }
    int GetControllerPort() const { return m_controllerPort; }
    int GetBaudRate() const { return m_baud; }
    bool IsTwoWire() const { return m_twoWire; }

    // False and unchanged at 256 or more.
    bool SetSerialAddress(unsigned address);
    bool SetControllerPort(int port);
    bool SetBaudRate(int baud);
    bool SetTwoWire(bool twoWire);
    bool SetTwoWire(int twoWire);  // any non-zero value is true

private:
    std::int32_t m_serialAddress = 0;
    std::int32_t m_controllerPort = 1;
    std::int32_t m_baud = kDefaultBaud;
    bool m_twoWire = true;
};
