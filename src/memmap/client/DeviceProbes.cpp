/*
 * Answers small questions about a device and sends it one-shot commands through a memory-map
 * client. Some functions work on a client the caller holds open. The others open their own client
 * through ProbeOpener, run one such helper inside RunOnOpenedClient or ProbeCode, and close it
 * before returning, passing the outcome out through captured locals. The open-client helpers read
 * or write fixed addresses with ReadQuadlet, ReadBlock, SendCommand or WriteDateTimeText and pass
 * on the client's result code. Login texts pass through fixed 64-byte fields that are wiped around
 * every copy, so raw secret bytes never stay in scratch buffers.
 */
#include "memmap/client/DeviceProbes.h"

#include "memmap/client/DeviceOperation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/util/FirmwareVersion.h"
#include "framework/util/CIpv4Address.h"
#include "framework/util/NetworkUtils.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "memmap/client/UnitTypes.h"
#include "platform/SecretMemory.h"

namespace {

constexpr std::uint32_t kRedundancyStateAddress = 0xF8001000;

// Compared with the uptime counter in milliseconds: a device up for 59999 ms counts as restarted,
// one up for 60000 ms does not.
constexpr std::uint32_t kRestartedBelowMs = 60000;

// Hardware revision dates (year << 16 | month << 8 | day) up to this one take any image.
constexpr std::uint32_t kLastUncheckedHardwareDate = 0x07E20401;  // 2018-04-01

// A device text field's bytes up to its first zero, at most the field's 64 bytes.
std::string_view FieldText(std::string_view field) {
    // Cutting to 64 bytes first means a field with no zero byte yields all 64 bytes: find then
    // returns npos, which substr takes as "to the end".
    field = field.substr(0, std::min(field.size(), DeviceLogin::kFieldBytes));
    return field.substr(0, field.find('\0'));
}

// Stores a cut text in a field and wipes the rest of the field; returns the text's length.
std::size_t StoreField(char (&field)[DeviceLogin::kFieldBytes], std::string_view text) {
    // Going through FieldText lets callers hand in a whole raw field, as ReadLoginArea does, and
    // still store only the text before its first zero.
    text = FieldText(text);
    // An empty view may carry a null pointer, which memmove must not receive. memmove is used
    // rather than memcpy because Set may be given this object's own UserName or Password, whose
    // bytes lie in the target field.
    if (!text.empty()) std::memmove(field, text.data(), text.size());  // may lie in the field
    // Wiping from the text's end leaves no byte of a longer earlier value past the new text; an
    // empty text wipes the whole field.
    platform::WipeSecret(field + text.size(), sizeof field - text.size());
    return text.size();
}

}  // namespace

// --- DeviceLogin ---------------------------------------------------------------------------

void DeviceLogin::Set(std::string_view userName, std::string_view password) {
    // The lengths are kept apart from the fields because a text of exactly 64 bytes fills its
    // field with no terminating zero.
    m_userLength = StoreField(m_userName, userName);
    m_passwordLength = StoreField(m_password, password);
}

// The destructor also runs this, so the bytes are wiped however the object ends; zeroed lengths
// make UserName and Password empty views afterwards.
void DeviceLogin::Clear() {
    platform::WipeSecret(m_userName, sizeof m_userName);
    platform::WipeSecret(m_password, sizeof m_password);
    m_userLength = 0;
    m_passwordLength = 0;
}

// --- texts ------------------------------------------------------------------

std::string FormatDeviceDateTime(const std::tm& t) {
    // The text is 22 characters for a four-digit year; snprintf cuts an unexpectedly wide field
    // rather than overrunning the buffer.
    char text[64];
    // tm_year counts years from 1900 and tm_mon months from 0, hence the two offsets; the
    // hundredths are always 00 since std::tm holds no fraction of a second.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.00", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// --- on an open client ---------------------------------------------------------------------

bool ClearPowerUpFlag(TlvFrellIoMemMap& client) {
    std::uint32_t flag = 0;
    // The && chain stops early: the clear command goes out only when the read succeeds and finds a
    // non-zero flag, so a clear flag or a failed read both give false with no command sent.
    return client.ReadPowerUpClearFlag(&flag) == kMemMapSuccess && flag != 0 &&
           client.SendCommand(DeviceCommand::ClearPowerUp) == kMemMapSuccess;
}

int ReadLoginArea(TlvFrellIoMemMap& client, DeviceLogin& login) {
    // Raw fields land in scratch buffers first so that login is changed only when both reads have
    // succeeded.
    char user[DeviceLogin::kFieldBytes];
    char password[DeviceLogin::kFieldBytes];
    int result = client.ReadBlock(mmaddr::kLoginUser, sizeof user, user);
    // The password is read only after a good user-name read, so the result is the code of the
    // first failing read.
    if (result == kMemMapSuccess)
        result = client.ReadBlock(mmaddr::kLoginPassword, sizeof password, password);
    if (result == kMemMapSuccess)
        login.Set({user, sizeof user}, {password, sizeof password});
    // Runs on every path, so the raw bytes from the device never stay in the stack buffers,
    // whatever the reads returned.
    platform::WipeSecret(user, sizeof user);
    platform::WipeSecret(password, sizeof password);
    return result;
}

bool SendCommandToDevice(DeviceCommand command, TlvFrellIoMemMap& client) {
    return client.SendCommand(command) == kMemMapSuccess;
}

int WritePcTimeToDevice(TlvFrellIoMemMap& client) {
    // localtime_r fills the caller's struct instead of shared static storage, so concurrent
    // callers do not overwrite each other's result.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return WriteTimeToDevice(client, local);
}

int WriteTimeToDevice(TlvFrellIoMemMap& client, const std::tm& localTime) {
    // The 22 characters and their terminating zero fill the device's 23-byte field.
    return client.WriteDateTimeText(FormatDeviceDateTime(localTime));
}

int ReadEthernet2Settings(TlvFrellIoMemMap& client, const std::string& address,
                          Ethernet2Settings& settings) {
    // Cleared first so that a failed read leaves every field at its default, with present false.
    settings = {};
    const std::uint32_t addresses[] = {mmaddr::kEthernet2Ip, mmaddr::kEthernet2Mask,
                                       mmaddr::kEthernet2Gateway, mmaddr::kEthernet2Dns};
    std::uint32_t values[4] = {};
    // All four words are read before any is judged, so one failing read gives 0 even when the IP
    // address would have been 0.
    for (int i = 0; i < 4; ++i)
        if (client.ReadQuadlet(addresses[i], &values[i]) != kMemMapSuccess) return 0;
    // An IP address of 0 means no second interface; the other three values then stay 0 as well.
    if (values[0] != 0) {
        settings.present = true;
        settings.ip = values[0];
        settings.mask = values[1];
        settings.gateway = values[2];
        settings.dns = values[3];
        // A dotted address written with leading zeros names the same interface.
        settings.sameAddress = Ipv4ToText(values[0]) == address ||
                               (IsValidIpv4Text(address) && ParseIpv4Address(address) == values[0]);
    }
    return 1;
}

FirmwareCheck CheckFirmwareFileVersion(TlvFrellIoMemMap& client, const std::string& path) {
    std::uint32_t unitType = 0;
    // A unit type that cannot be read fails the whole check, since the list test below decides by
    // it.
    if (client.ReadQuadlet(kUnitTypeAddress, &unitType) != kMemMapSuccess)
        return FirmwareCheck::DeviceUnreadable;
    // Unit types outside the checked list pass without the date or the file being read at all.
    if (!IsUnitTypeIn(kFirmwareVersionCheckedUnitTypes, unitType))
        return FirmwareCheck::Compatible;

    std::uint32_t date = 0;
    if (client.ReadQuadlet(mmaddr::kHardwareDate, &date) != kMemMapSuccess)
        return FirmwareCheck::DeviceUnreadable;
    // Stored as month, day, then the year in the low half; rotated it reads year, month, day.
    const std::uint32_t yearMonthDay = (date << 16) | (date >> 16);
    // A stored word 0x040107E2 rotates to 0x07E20401, equal to the limit, so that device still
    // takes any image; 0x07E20402 would go on to the file.
    if (yearMonthDay <= kLastUncheckedHardwareDate) return FirmwareCheck::Compatible;

    std::uint32_t word = 0;
    switch (ReadFirmwareImageWord(path, &word)) {
    case FirmwareFileRead::CannotOpen: return FirmwareCheck::FileUnreadable;
    // A file too short to hold the version word counts against the image rather than as
    // unreadable.
    case FirmwareFileRead::TooShort: return FirmwareCheck::Incompatible;
    case FirmwareFileRead::Done: break;
    }
    // Newer hardware takes the image word 0x09010302 (S9.1c), or any version above 9.5f
    // whatever its release letter.
    const bool fits = word == 0x09010302 || (word & ~0xFF00u) > 0x09050005;
    return fits ? FirmwareCheck::Compatible : FirmwareCheck::Incompatible;
}

FirmwareTypeCheck CheckFirmwareFileType(TlvFrellIoMemMap& client, const std::string& path) {
    std::uint32_t unitType = 0;
    // The default gives DeviceUnreadable with unit type 0; every later failure returns Compatible
    // with the read unit type instead.
    if (client.ReadQuadlet(kUnitTypeAddress, &unitType) != kMemMapSuccess) return {};
    const FirmwareTypeCheck fits{FirmwareCheck::Compatible, static_cast<int>(unitType)};
    if (!IsUnitTypeIn(kFirmwareTypeCheckedUnitTypes, unitType)) return fits;

    // Only devices with loader versions 0x03000200 to 0x03000205 are checked.
    std::uint32_t loader = 0;
    // Unlike the unit-type read, a failed loader read lets the file pass.
    if (client.ReadQuadlet(mmaddr::kLoaderVersion, &loader) != kMemMapSuccess) return fits;
    // Both halves must hold to go on: 0x03000205 is checked, while 0x03000206 or 0x03010200
    // returns fits at once.
    if ((loader & 0xFFFFFF00u) != 0x03000200u || (loader & 0xFFu) >= 6) return fits;

    std::uint16_t code = 0;
    // An unopenable or too short file passes here, unlike in the version check.
    if (ReadFirmwareImageCode(path, &code) != FirmwareFileRead::Done) return fits;
    // Codes 0 and 255 are not compared with the unit type, so such images pass.
    if (code == 0 || code == 255) return fits;
    // Unit type 146 expects code 145 and 140 expects 139; any other checked unit type expects 143.
    const std::uint16_t expected = unitType == 146 ? 145 : (unitType == 140 ? 139 : 143);
    if (code != expected) return {FirmwareCheck::Incompatible, static_cast<int>(unitType)};
    return fits;
}

int ReadFirmwareVersion(TlvFrellIoMemMap& client, std::uint32_t* version) {
    return client.ReadQuadlet(mmaddr::kFirmwareVersion, version);
}

// --- opening their own client --------------------------------------------------------------

namespace {

// The probe's own client, opened by its address.
DeviceOpener ProbeOpener(const DeviceAccessSettings& settings, platform::UiHooks& ui, const char* host, int port,
                         int timeoutMs, bool clearPowerUp, bool skipRestartCheck) {
    // A null host becomes an empty string, so the opener always gets a valid C string.
    return EthernetOpener(settings, &ui, host ? host : "", port, timeoutMs, clearPowerUp, skipRestartCheck);
}

// One trip on the probe's own client whose requests give a code (OpenRunClose); the trip's code.
int ProbeCode(const DeviceOpener& open, const std::function<int(TlvFrellIoMemMap& client)>& requests) {
    // Only the trip's code is handed back, so callers see the open's failure and the requests'
    // result through the same value.
    DeviceOperationResult trip;
    OpenRunClose<TlvFrellIoMemMap>(open, requests, trip);
    return trip.code;
}

}  // namespace

bool IsDeviceRestarted(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                       const char* host, int port, int timeoutMs) {
    // Set only inside the request, so it stays false when the client cannot be opened.
    bool restarted = false;
    // Opened without clearing the power-up flag and with the restart check skipped, so the open
    // itself does not act on the restart being asked about.
    RunOnOpenedClient(ProbeOpener(settings, ui, host, port, timeoutMs, false, true), [&](TlvFrellIoMemMap& client) {
        std::uint32_t upMs = 0;
        if (client.ReadQuadlet(mmaddr::kUptime, &upMs) == kMemMapSuccess) {
            // An uptime of 45000 gives true; 120000 gives false.
            restarted = upMs < kRestartedBelowMs;
        } else {
            // Devices without the counter: answering at all while being waited for means it is back.
            std::uint32_t unitType = 0;
            restarted = client.ReadQuadlet(kUnitTypeAddress, &unitType) == kMemMapSuccess;
        }
    });
    return restarted;
}

int ClearDevicePowerUpFlag(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                           const char* host, int port, int timeoutMs) {
    int cleared = 0;
    // The open is asked to clear a set flag already, so this request sees it set only when that
    // clearing did not take.
    RunOnOpenedClient(ProbeOpener(settings, ui, host, port, timeoutMs, true, false), [&](TlvFrellIoMemMap& client) {
        cleared = ClearPowerUpFlag(client) ? 1 : 0;
    });
    return cleared;
}

int ReadDeviceLogin(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                    const char* host, int port, int timeoutMs, DeviceLogin& login) {
    return ProbeCode(ProbeOpener(settings, ui, host, port, timeoutMs, true, false),
                     [&](TlvFrellIoMemMap& client) { return ReadLoginArea(client, login); });
}

int GetDeviceKind(const DeviceAccessSettings& settings, platform::UiHooks& ui, const char* host,
                  int port, int timeoutMs, bool& isController, bool& hasIo) {
    // Reset before the open so that both stay false when the open or the unit-type read fails.
    isController = false;
    hasIo = false;
    return ProbeCode(ProbeOpener(settings, ui, host, port, timeoutMs, true, false), [&](TlvFrellIoMemMap& client) -> int {
        std::uint32_t unitType = 0;
        const int read = client.ReadQuadlet(kUnitTypeAddress, &unitType);
        // A failed read returns its own code, with both flags still false.
        if (read != kMemMapSuccess) return read;
        isController = IsUnitTypeIn(kControllerUnitTypes, unitType);
        hasIo = IsUnitTypeIn(kControllerWithIoUnitTypes, unitType);
        return kMemMapSuccess;
    });
}

bool IsDeviceInRedundantMode(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                             const char* host, int port, int timeoutMs) {
    bool redundant = false;
    RunOnOpenedClient(ProbeOpener(settings, ui, host, port, timeoutMs, true, false), [&](TlvFrellIoMemMap& client) {
        std::uint32_t mode = 0, state = 0;
        // The state word is read only when the mode read succeeds with 3; a failed read of either
        // word gives false.
        redundant = client.ReadQuadlet(mmaddr::kRedundancyMode, &mode) == kMemMapSuccess && mode == 3 &&
                    client.ReadQuadlet(kRedundancyStateAddress, &state) == kMemMapSuccess && state == 2;
    });
    return redundant;
}

bool OpenAndSendCommand(const DeviceAccessSettings& settings, platform::UiHooks& ui, DeviceCommand command,
                        const char* host, int port, int timeoutMs) {
    bool sent = false;
    // The same open flags as IsDeviceRestarted: the power-up flag is left as it is and the restart
    // check skipped.
    RunOnOpenedClient(ProbeOpener(settings, ui, host, port, timeoutMs, false, true), [&](TlvFrellIoMemMap& client) {
        sent = SendCommandToDevice(command, client);
    });
    return sent;
}

int SyncDeviceClockToPc(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                        const char* host, int port, int timeoutMs) {
    return ProbeCode(ProbeOpener(settings, ui, host, port, timeoutMs, true, false),
                     [](TlvFrellIoMemMap& client) { return WritePcTimeToDevice(client); });
}

FirmwareCheck CheckFirmwareFileForConnection(const DeviceAccessSettings& settings,
                                             platform::UiHooks& ui,
                                             const TlvDeviceConnection* connection,
                                             const std::string& path,
                                             std::string* openProblem) {
    // Only the request sets it, so it stays DeviceUnreadable when the open fails.
    FirmwareCheck check = FirmwareCheck::DeviceUnreadable;
    const DeviceOperationResult trip = RunOnOpenedClient(
        [&](TlvFrellIoMemMap& client) {
            // Unlike the other self-opening probes, this one opens from a stored connection, not
            // from a host and port.
            return OpenDeviceConnection(settings, ui, client, connection, nullptr, true, false);
        },
        [&](TlvFrellIoMemMap& client) { check = CheckFirmwareFileVersion(client, path); });
    // Copied whatever the outcome, including after a successful open.
    if (openProblem) *openProblem = trip.openProblem;
    return check;
}
