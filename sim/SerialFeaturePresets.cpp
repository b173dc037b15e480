/*
 * Writes preset contents into a DeviceSimulator for the GSM terminal communication area, the
 * Brevant area and the port control area. It also builds the terminal's bearer records as one byte
 * block and hands it to GsmTerminalBehaviour. The bool options mark chosen words with
 * kRcodeUnsupportedArea after their values have been written.
 */
#include "sim/SerialFeaturePresets.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace devsim {

namespace {

// Layout of one bearer record: the bearer, two ports and a mode word at bytes 0..15, texts at 16,
// 56, 96 and 124, and the rate at 140.
constexpr std::size_t kRecordBytes = 144;

// Writes big-endian, so the value 9201 becomes the bytes 0x00 0x00 0x23 0xF1.
void PutQuadlet(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// No terminator is written; the zero-filled block leaves the unused bytes of each field at 0.
void PutText(std::vector<std::uint8_t>& bytes, std::size_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

void SerialFeaturePresets::Communication(DeviceSimulator& device, bool onlyAuthentication) {
    device.SetQuadlet(kCommBase, 1);
    device.SetQuadlet(kCommBase + 4, 0);
    device.SetText(kCommUserName, "m2m", 28);
    device.SetText(kCommPassword, "abc", 16);
    device.SetQuadlet(kCommDefaultConnection, 1);
    device.SetQuadlet(kCommGprsAlwaysOnline, 1);
    // The refused range runs from the user name through the last byte of the GPRS word. Only the
    // two words at kCommBase and kCommBase + 4 stay outside it.
    if (onlyAuthentication) device.SetReadRcode(kCommUserName, kCommGprsAlwaysOnline + 3, kRcodeUnsupportedArea);
}

void SerialFeaturePresets::Bearers(GsmTerminalBehaviour& terminal) { terminal.SetTerminalBearers(BearerRecords()); }

std::vector<std::uint8_t> SerialFeaturePresets::BearerRecords() {
    struct Record {
        std::uint32_t bearer;
        std::uint32_t addressTypeOrTimeout;
        const char* destination;
        const char* gateway;
        const char* user;
        const char* password;
        std::uint32_t rate;
    };
    const Record records[] = {
        {0, 30, "0401234567", "10.1.1.1", "csd", "pw", 2},
        {1, 0, "+358401111111", "", "", "", 0},
        {2, 60, "internet", "10.2.2.2", "gprs", "gp", 0},
        {3, 1, "*100#", "+358402222222", "", "", 0},
        {4, 0, "", "", "", "", 0},
    };
    // The block is zero-filled to the terminal's full size. Record n starts at n * 144, and its
    // ports are 9201 + n and 9301 + n with n counted from 0; for example, record 2 sits at byte
    // 288 with ports 9203 and 9303.
    std::vector<std::uint8_t> bytes(GsmTerminalBehaviour::kBearerBytes, 0);
    for (std::size_t n = 0; n < std::size(records); ++n) {
        const Record& r = records[n];
        const std::size_t at = n * kRecordBytes;
        PutQuadlet(bytes, at + 0, r.bearer);
        PutQuadlet(bytes, at + 4, 9200 + static_cast<std::uint32_t>(n) + 1);
        PutQuadlet(bytes, at + 8, 9300 + static_cast<std::uint32_t>(n) + 1);
        PutQuadlet(bytes, at + 12, r.addressTypeOrTimeout);
        PutText(bytes, at + 16, r.destination);
        PutText(bytes, at + 56, r.gateway);
        PutText(bytes, at + 96, r.user);
        PutText(bytes, at + 124, r.password);
        PutQuadlet(bytes, at + 140, r.rate);
    }
    return bytes;
}

void SerialFeaturePresets::Brevant(DeviceSimulator& device, bool oneRefused) {
    device.SetQuadlet(kBrevantBase, 1);
    device.SetQuadlet(kBrevantBase + 4, 2);
    // Words 2 through 8 read 10 .. 70. kBrevantStabilizeTime is word 8, so the refusal below hits
    // the word holding 70.
    for (std::uint32_t word = 2; word <= 8; ++word) device.SetQuadlet(kBrevantBase + 4 * word, 10 * (word - 1));
    if (oneRefused) device.SetReadRcode(kBrevantStabilizeTime, kBrevantStabilizeTime + 3, kRcodeUnsupportedArea);
}

void SerialFeaturePresets::CommPortControl(DeviceSimulator& device, bool port2Refused, bool port3LoggingRefused) {
    struct Port {
        std::uint32_t function, logging, mode;
    };
    const Port ports[] = {{1, 1, 232}, {2, 0, 485}, {0, 1, 24853}, {1, 0, 44851}};
    for (std::uint32_t p = 0; p < std::size(ports); ++p) {
        device.SetQuadlet(kPortControlBase + 8 * p, ports[p].function);
        device.SetQuadlet(kPortControlBase + 8 * p + 4, ports[p].logging);
        device.SetQuadlet(kPortModeBase + 4 * p, ports[p].mode);
    }
    // Marks a range for both reads and writes.
    const auto refuse = [&device](std::uint32_t first, std::uint32_t last) {
        device.SetReadRcode(first, last, kRcodeUnsupportedArea);
        device.SetWriteRcode(first, last, kRcodeUnsupportedArea);
    };
    if (port2Refused) {
        // Covers port 2's control and logging words (base + 16 .. + 23) and its mode word (mode
        // base + 8 .. + 11).
        refuse(kPortControlBase + 16, kPortControlBase + 23);
        refuse(kPortModeBase + 8, kPortModeBase + 11);
    }
    // Port 3's logging word is the second quadlet of its 8-byte control record, at base + 24 + 4.
    if (port3LoggingRefused) refuse(kPortControlBase + 28, kPortControlBase + 31);
}

}  // namespace devsim
