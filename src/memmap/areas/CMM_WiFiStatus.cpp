/*
 * Implements the read-only wireless status area. Layout declares the first network block of the
 * wireless configuration (addresses and cipher), then the status block, whose fields are left out
 * during a Read once the first block failed. Read clears every value, sets m_blockResult to 1, and
 * lets the per-block callbacks record the first failing block's code. The static helpers turn a
 * state code, a frequency or a six-byte address into display text or a channel number.
 */
#include "memmap/areas/CMM_WiFiStatus.h"

#include <cstdio>

#include "memmap/areas/CMM_WiFiConfig.h"

// The order must match the Figure enumeration, because Layout uses the same k both to pick a label
// and to place figure k at status offset 52 + 4 * k.
const char* const CMM_WiFiStatus::kFigureLabels[kFigureCount] = {
    "Channel / Frequency",
    "Receive Rate (kbps)",
    "Transmit Rate  (kbps)",
    "Signal To Noise Ratio (dB)",
    "Signal Level (dBm)",
    "Noise Level (dBm)",
    "Number of Missed Beacon Frames",
    "Number of Connection Events",
    "Number of Disconnection Events",
    "Number of Low Signal Strength Events",
    "Total Packets Received",
    "Total Packets Transmitted",
    "Total Bytes Received",
    "Total Bytes Transmitted",
    "Receive Errors",
    "Transmit Errors",
    "Incoming Packets Dropped",
    "Outgoing Packets Dropped",
    "Packet Length Error",
    "Receive Error, Wrong SSID",
    "Unable to Code/Decode WEP Packet",
    "Can't Perform MAC Reassembly",
    "Maximum MAC Retries Reached",
};

CMM_WiFiStatus::CMM_WiFiStatus(const CMM_WiFiStatus& other) : CMM_Base(other, kCopyLimits) {
    // Clear gives every value its default before Copy takes the base state and every field from
    // other.
    Clear();
    Copy(other);
}

CMM_WiFiStatus& CMM_WiFiStatus::operator=(const CMM_WiFiStatus& other) {
    // Copy checks for self-assignment as well; the test here only skips the call.
    if (this != &other) Copy(other);
    return *this;
}

void CMM_WiFiStatus::Copy(const CMM_WiFiStatus& other) {
    if (this == &other) return;
    CopyBaseState(other);
    CopyFields(other);
}

std::string CMM_WiFiStatus::StateText(std::uint32_t state) {
    static const char* const kTexts[] = {"Inactive",        "Scanning",        "Associating",
                                         "Associated",      "4-Way Handshake", "Group Handshake",
                                         "Connected"};
    // Codes count from 1; 0 and any code past the table read "Disconnected".
    return TableText(kTexts, state - 1u, "Disconnected");
}

unsigned CMM_WiFiStatus::ChannelOf(std::uint32_t frequencyMhz) {
    // 2.4 GHz channels count from 2407 MHz, 5 GHz channels from 5000 MHz, 5 MHz apart.
    if (frequencyMhz < 3000) return frequencyMhz >= 2407 ? (frequencyMhz - 2407) / 5 : 0;
    return frequencyMhz >= 5000 ? (frequencyMhz - 5000) / 5 : 0;
}

unsigned CMM_WiFiStatus::GetChannel() const {
    // The frequency figure is the word at status offset 52.
    return ChannelOf(static_cast<std::uint32_t>(figures[kFrequency].value));
}

std::string CMM_WiFiStatus::HardwareAddressText(const std::array<std::uint8_t, 6>& b) {
    // Seventeen characters (six pairs and five dashes) plus the terminating zero.
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3],
                  b[4], b[5]);
    return text;
}

int CMM_WiFiStatus::Read(TlvFrellIoMemMap* client) {
    Clear();
    ResetStatus();
    // Starts at 1 so that blockDone can tell that no block has failed yet.
    m_blockResult = 1;
    // When ReadFields reports true the overall status is returned; otherwise the code that
    // blockDone kept for the first failing block is returned.
    if (ReadFields(client)) return GetStatus();
    return m_blockResult;
}

void CMM_WiFiStatus::Layout(MMFields& f) {
    // Results are not folded into one: a block that fails ends the Read with its own code.
    const auto blockDone = [this] {
        // Only the first failure is kept; a later block's status never overwrites it.
        if (m_blockResult == 1) m_blockResult = GetStatus();
    };

    const std::uint32_t c = kConfigBlockAddress;
    f.Block(c, kConfigBlockBytes);
    f.Dword(c + 4, "IP Address", ipAddress, mm::Ro | mm::Ip4);
    f.Dword(c + 8, "Subnet Mask", subnetMask, mm::Ro | mm::Ip4);
    f.Dword(c + 84, "Encryption Type", cipher, mm::Ro, 0xFFFFFFFFu);
    f.EndBlock();
    f.OnRead(blockDone);
    f.OnRead([this] {
        // The kind is derived only from a cipher that was read as valid. For example, cipher 16
        // gives kind 4 (WPA2 AES), and an unread cipher leaves the kind as it was.
        if (!cipher.valid) return;
        encryptionKind = CMM_WiFiConfig::KindFromCipher(static_cast<std::int32_t>(cipher.value));
    });

    // The status block only after the first one worked; its fields are never read one by one.
    const bool more = !f.Reading() || m_blockResult == 1;
    const std::uint32_t s = kStatusBlockAddress;
    f.When(more).Block(s, kStatusBlockBytes);
    f.When(more).Bytes(s + 2, "MAC Address", macAddress, mm::Ro);
    f.When(more).Dword(s + 8, "State", state, mm::Ro);
    f.When(more).Bytes(s + 14, "BSSID", bssid, mm::Ro);
    f.When(more).String(s + 20, 32, "Network Name (SSID)", networkName, mm::Ro);
    for (std::uint32_t k = 0; k < kFigureCount; ++k) {
        // Figure k lies at 52 + 4 * k. The last one, kMaxRetriesReached (22), is at 140, which
        // ends the block at 144 (kStatusBlockBytes).
        f.When(more).Long(s + 52 + 4 * k, kFigureLabels[k], figures[k], mm::Ro);
    }
    f.EndBlock();
    f.OnRead([&] {
        // The status block counts toward the result only when it was declared for this Read.
        if (more) blockDone();
    });

    f.Local("Encryption Kind", encryptionKind);
}
