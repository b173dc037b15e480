#pragma once
// Small questions asked of a device and one-shot commands given to it, for the device tools
// that handle many units in a row. The functions that take a host open their own client, make
// one or two requests and close it before returning; the others work on a client the caller
// has open. Nothing here shows anything to the user.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "memmap/client/DeviceConnectionOpen.h"

// A device's FTP login as its login area holds it. It is a secret: never logged, shown or
// written anywhere. The bytes are wiped when the object ends or is cleared, so keep one only as
// long as the transfer that needs it; it cannot be copied.
class DeviceLogin {
public:
    static constexpr std::size_t kFieldBytes = 64;

    DeviceLogin() = default;
    ~DeviceLogin() { Clear(); }
    DeviceLogin(const DeviceLogin&) = delete;
    DeviceLogin& operator=(const DeviceLogin&) = delete;

    std::string_view UserName() const { return {m_userName, m_userLength}; }
    std::string_view Password() const { return {m_password, m_passwordLength}; }

    // Each text is cut at its first zero byte and at 64 bytes.
    void Set(std::string_view userName, std::string_view password);
    void Clear();

private:
    char m_userName[kFieldBytes] = {};
    char m_password[kFieldBytes] = {};
    std::size_t m_userLength = 0;
    std::size_t m_passwordLength = 0;
};

// The settings of a device's second Ethernet interface. present: its IP address is not 0 (only
// then are the four values filled in); sameAddress: that address is the one the device was
// reached by.
struct Ethernet2Settings {
    bool present = false;
    bool sameAddress = false;
    std::uint32_t ip = 0;  // host byte order, like the other three
    std::uint32_t mask = 0;
    std::uint32_t gateway = 0;
    std::uint32_t dns = 0;
};

// Outcome of checking a firmware image file against a device. These are not device result
// codes and have no text in the device error table: callers word them themselves.
enum class FirmwareCheck : int {
    FileUnreadable = -2,    // the image file cannot be opened
    DeviceUnreadable = -1,  // the device could not be opened or its unit type (or hardware
                            // date) could not be read
    Incompatible = 0,
    Compatible = 1,
};

// The type check also hands out the unit type it read.
struct FirmwareTypeCheck {
    FirmwareCheck result = FirmwareCheck::DeviceUnreadable;
    int unitType = 0;  // valid unless result is DeviceUnreadable
};

// The device date-and-time text of a local time: "%Y-%m-%d %H:%M:%S.00".
std::string FormatDeviceDateTime(const std::tm& localTime);

// --- on an open client ---------------------------------------------------------------------

// True when the power-up flag reads non-zero and the power-up clear command is accepted.
bool ClearPowerUpFlag(TlvFrellIoMemMap& client);

// Reads the 64-byte FTP user name at 0xF03D0000 and the 64-byte password at 0xF03D0040; only
// when both reads succeed is login set. Returns 1 or the first failing read's code (0xE005:
// the device has no login area), login then unchanged.
int ReadLoginArea(TlvFrellIoMemMap& client, DeviceLogin& login);

// True when the command word accepts the command.
bool SendCommandToDevice(DeviceCommand command, TlvFrellIoMemMap& client);

// Writes the computer's local time (or the given time) as the device's date and time.
int WritePcTimeToDevice(TlvFrellIoMemMap& client);
int WriteTimeToDevice(TlvFrellIoMemMap& client, const std::tm& localTime);

// Reads IP address, subnet mask, gateway and DNS server of the second Ethernet interface, in
// that order. 1 after four good reads, 0 at the first failure (settings then all cleared).
// address is the text the device was reached by.
int ReadEthernet2Settings(TlvFrellIoMemMap& client, const std::string& address,
                          Ethernet2Settings& settings);

// Whether a firmware image may go to a device of newer hardware (the version word at file
// offset 1012 against the device's hardware revision date).
FirmwareCheck CheckFirmwareFileVersion(TlvFrellIoMemMap& client, const std::string& path);

// Whether a firmware image is meant for the device's processor family (the type code at file
// offset 1010). Compatible whenever nothing speaks against the file.
FirmwareTypeCheck CheckFirmwareFileType(TlvFrellIoMemMap& client, const std::string& path);

// The firmware version word (major version in the top byte).
int ReadFirmwareVersion(TlvFrellIoMemMap& client, std::uint32_t* version);

// --- opening their own client --------------------------------------------------------------
// Each opens an Ethernet client to host:port with the given time-out through
// OpenEthernetConnection, with the power-up flag cleared silently or the restart check skipped,
// so that the restarted-device messages never come from these (the opener's warning about a
// refused newer controller still does).

// True when the device has been up for less than 60 s, or when that counter cannot be read
// but the unit type can; false when the device cannot be opened or answers neither.
bool IsDeviceRestarted(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                       const char* host, int port, int timeoutMs);

// 1 when, after the open (which already clears a set flag), the flag still reads set and the
// power-up clear command is accepted; otherwise 0.
int ClearDevicePowerUpFlag(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                           const char* host, int port, int timeoutMs);

// The open's failure code, else ReadLoginArea's result.
int ReadDeviceLogin(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                    const char* host, int port, int timeoutMs, DeviceLogin& login);

// Whether the device is a controller and whether it also carries I/O (both false unless the
// unit type was read). The open's or the unit-type read's code, or 1.
int GetDeviceKind(const DeviceAccessSettings& settings, platform::UiHooks& ui, const char* host,
                  int port, int timeoutMs, bool& isController, bool& hasIo);

// True when the redundancy mode word reads 3 and then the redundancy state word reads 2.
bool IsDeviceInRedundantMode(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                             const char* host, int port, int timeoutMs);

// False when the open fails, else whether the command was accepted.
bool OpenAndSendCommand(const DeviceAccessSettings& settings, platform::UiHooks& ui, DeviceCommand command,
                        const char* host, int port, int timeoutMs);

// The open's failure code, else WritePcTimeToDevice's result.
int SyncDeviceClockToPc(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                        const char* host, int port, int timeoutMs);

// CheckFirmwareFileVersion on a client opened from a stored connection (power-up flag cleared
// silently); DeviceUnreadable when it cannot be opened.
// openProblem, when given, gets the road's reason for a failed open.
FirmwareCheck CheckFirmwareFileForConnection(const DeviceAccessSettings& settings,
                                             platform::UiHooks& ui,
                                             const TlvDeviceConnection* connection,
                                             const std::string& path,
                                             std::string* openProblem = nullptr);
