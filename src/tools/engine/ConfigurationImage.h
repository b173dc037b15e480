#pragma once
// Configuration images: the list of memory-map blocks (address, length, data) a unit keeps in
// flash as its stored configuration. Read from a unit into their one-line text form, read from
// and saved to image files holding that text, and sent to another unit block by block.
//
// Text form: "FFFF" + area address (8 hex digits) + ": " + entries length L (8) + second header
// word (8), then each entry as address (8), length n (8) and 2n hexadecimal digits, upper case.
// The entries start at character 30 and end at character 30 + 2L.
//
// Lengths that come from a unit or a file are untrusted: the entries length is at most
// kMaxImageEntriesBytes and each entry must fit in what is left of it.

#include <cstdint>
#include <string>
#include <vector>

#include "memmap/client/DeviceAccessSettings.h"
#include "platform/UiHooks.h"
#include "memmap/client/DeviceAddresses.h"

class TlvDeviceConnection;
class TlvFrellIoMemMap;

inline constexpr std::uint32_t kMaxImageEntriesBytes = 16u * 1024 * 1024;
inline constexpr const auto& kImageAreaAddresses = mmaddr::kConfigurationImageAreas;

// The first image area whose first quadlet reads. The last read's result (1 found); address 0
// when none was found.
int LocateImageArea(TlvFrellIoMemMap& client, std::uint32_t& address);

// Reads the entry at entryAddress: its address and length quadlets, then its data in blocks of
// at most 768 bytes appended to hex as text. An entry of more than maxEntryBytes in all (8 + n)
// is not read: -1. Otherwise the last read's result; on success entrySize is n + 8.
int ReadImageEntry(TlvFrellIoMemMap& client, std::uint32_t entryAddress, std::uint32_t& address,
                   std::uint32_t& length, std::string& hex, std::uint32_t& entrySize,
                   std::uint64_t maxEntryBytes = kMaxImageEntriesBytes + 8ull);

// 0 read, 1 no connection, 2 read failure or malformed image, 3 no image, 4 missing argument.
int ReadImageAsText(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                    const TlvDeviceConnection* connection, std::string* text);

// 0 read, 1 file cannot be opened, 2 not an image file, 3 read error, 4 out of memory.
int ReadImageFile(const std::string& path, std::string* text);

// Saves the text as it stands, as a whole or not at all: 0 saved, 1 not (reason says why).
int WriteImageFile(const std::string& path, const std::string& text, std::string& reason);

// 0 sent and stored, 1 no connection, 2 malformed image (nothing written), 3 store to flash
// failed, 4 a block could not be written. Messages are appended to the list, none shown.
int SendImageToUnit(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                    const TlvDeviceConnection* connection, const std::string& text,
                    std::vector<std::string>& messages);

// One entry of an image text.
struct ImageTextEntry {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> data;
};

// Parses the entries of an image text: false (malformed) for a short text, a field that is not
// hexadecimal, an entries length beyond kMaxImageEntriesBytes or an entry that runs past it.
bool ParseImageText(const std::string& text, std::vector<ImageTextEntry>& entries);
