#pragma once
// Firmware versions as devices report them (a packed 32-bit word) and as users see them
// ("R9.1a"), comparison of version texts, and the device-type check of firmware image files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Packed word: bits 31..24 major, 23..16 minor, 15..8 release index (0..3 = A, B, R, S),
// 7..0 revision (0..25 = a..z). An index or revision out of range shows as '?'.
std::string FormatFirmwareVersion(std::uint32_t packed);

// Comparison key of a version text: a release letter A, B, R or S, a decimal number, '.', a
// decimal number and a lower-case revision letter, with white space allowed between the parts
// (not before the release letter); anything after the revision letter is ignored.
// Key = major << 24 | minor << 16 | the revision letter's character code; the release letter
// takes no part in it. 0 when the text is not a version text.
std::uint32_t ParseVersionText(std::string_view text);
bool IsValidVersionText(std::string_view text);

// The keys of a and b compared as unsigned numbers.
bool VersionEquals(std::string_view a, std::string_view b);
bool IsVersionGreater(std::string_view a, std::string_view b);
bool IsVersionGreaterOrEqual(std::string_view a, std::string_view b);
bool IsVersionLess(std::string_view a, std::string_view b);

enum class FirmwareFileRead {
    Done,
    CannotOpen,  // the file cannot be opened
    TooShort,    // opened, but the bytes are not there (a short file, a folder, a pipe)
};

// The fields of a firmware image file: the big-endian 16-bit image code at offset 1010 and the
// big-endian 32-bit version word at offset 1012. The output is set only when the read is Done.
// The file is opened non-blocking, so that a named pipe picked by mistake cannot hang the
// caller.
FirmwareFileRead ReadFirmwareImageCode(const std::string& path, std::uint16_t* code);
FirmwareFileRead ReadFirmwareImageWord(const std::string& path, std::uint32_t* word);

// True when the image may not be meant for the device type: the image code is not the code
// expected for the type, is 0 or 255, or cannot be read.
bool IsFirmwareFileIncompatible(int deviceType, const std::string& path);

// The version word; 0 when the file cannot be read there.
std::uint32_t ReadFirmwareFileWord(const std::string& path);

// One choice of the firmware install dialogs' device type list.
struct DeviceTypeChoice {
    std::string model;
    int deviceType;
};

// Replaces items by the models of the kind (kind 0 lists eighteen models, kind 1 two) and sets
// selected to the first (0); any other kind leaves the list empty and selected -1.
void FillDeviceTypeCombo(int kind, std::vector<DeviceTypeChoice>& items, int& selected);
