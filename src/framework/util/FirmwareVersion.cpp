/*
 * Parses, formats and compares firmware version texts, and checks firmware image files against
 * device types. ScanVersion uses VersionScanner to turn a text into a 32-bit key, and the
 * comparison functions compare those keys. Image files are read with pread at fixed offsets; the
 * 16-bit code there decides compatibility. The device type lists are static tables chosen by kind.
 */
#include "framework/util/FirmwareVersion.h"

#include "framework/text/AsciiText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// A cursor over a text. Char and Letter consume input only when they match; Number may pass white
// space and a sign before it fails.
class VersionScanner {
public:
    explicit VersionScanner(std::string_view text) : m_text(text) {}

    // One character of the set, with no white space skipped before it.
    bool Char(std::string_view set, char* out = nullptr) {
        if (m_pos >= m_text.size() || set.find(m_text[m_pos]) == std::string_view::npos) return false;
        if (out) *out = m_text[m_pos];
        ++m_pos;
        return true;
    }
    bool Letter(char* out) {
        if (m_pos >= m_text.size() || m_text[m_pos] < 'a' || m_text[m_pos] > 'z') return false;
        *out = m_text[m_pos++];
        return true;
    }
    void SkipSpace() {
        while (m_pos < m_text.size() && IsAsciiSpace(m_text[m_pos])) ++m_pos;
    }
    // A decimal number with an optional sign, white space before it skipped. The value wraps
    // modulo 2^32 rather than overflow.
    bool Number(std::uint32_t* out) {
        SkipSpace();
        bool negative = false;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) negative = m_text[m_pos++] == '-';
        std::size_t digits = 0;
        std::uint32_t value = 0;
        for (; m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; ++m_pos, ++digits)
            value = value * 10u + static_cast<std::uint32_t>(m_text[m_pos] - '0');
        // With no digits, for example a bare sign, the read fails; otherwise "-1" wraps to
        // 0xFFFFFFFF.
        if (digits == 0) return false;
        *out = negative ? 0u - value : value;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool ScanVersion(std::string_view text, std::uint32_t* key) {
    VersionScanner scan(text);
    std::uint32_t major = 0, minor = 0;
    char revision = 0;
    // The leading letter must open the text with no blank before it. It is checked but not kept in
    // the key, so texts that differ only in it compare equal.
    if (!scan.Char("ABRS") || !scan.Number(&major)) return false;
    scan.SkipSpace();
    if (!scan.Char(".") || !scan.Number(&minor)) return false;
    scan.SkipSpace();
    // "B1.2c" gives 0x01020063, the low byte being the letter's character code. Anything after the
    // letter is not examined.
    if (!scan.Letter(&revision)) return false;
    *key = major << 24 | minor << 16 | static_cast<std::uint32_t>(revision);
    return true;
}

// The image code is the big-endian 16-bit value in bytes 1010-1011; the image word is the
// big-endian 32-bit value in bytes 1012-1015.
constexpr off_t kImageCodeOffset = 1010;
constexpr off_t kImageWordOffset = 1012;

// Reads exactly `size` bytes at `offset` of the file.
FirmwareFileRead ReadFileBytes(const std::string& path, off_t offset, std::uint8_t* out,
                               std::size_t size) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FirmwareFileRead::CannotOpen;
    // A read error (-1) and a short read both report TooShort.
    const ssize_t got = pread(fd, out, size, offset);
    close(fd);
    return got == static_cast<ssize_t>(size) ? FirmwareFileRead::Done : FirmwareFileRead::TooShort;
}

// The image code each device type needs; -1 when no image fits the type.
int ExpectedImageCode(int deviceType) {
    // Even types 94 through 124 need the code one below their own, so 104 needs 103. Type 78 needs
    // 121, the same code as type 122.
    if (deviceType >= 94 && deviceType <= 124 && deviceType % 2 == 0) return deviceType - 1;
    if (deviceType == 78) return 121;
    return -1;
}

const std::vector<DeviceTypeChoice>& DeviceTypeList(int kind) {
    static const std::vector<DeviceTypeChoice> controllers = {
        {"QM-152", 124}, {"QM-155", 110}, {"QM-147", 122}, {"QM-150", 120}, {"QM-143", 118},
        {"QM-145", 116}, {"QM-154", 106}, {"QM-156", 108}, {"QM-149", 104}, {"QM-151", 102},
        {"QM-144", 114}, {"QM-146", 112}, {"QM-159", 92},  {"QM-130", 90},  {"QM-100", 88},
        {"QM-131", 86},  {"QM-132", 82},  {"QM-148", 78},
    };
    static const std::vector<DeviceTypeChoice> brains = {{"QM-157", 100}, {"QM-158", 98}};
    static const std::vector<DeviceTypeChoice> none;
    // Kinds 0 and 1 choose the two tables; any other kind gives the empty list.
    return kind == 0 ? controllers : (kind == 1 ? brains : none);
}

}  // namespace

std::string FormatFirmwareVersion(std::uint32_t packed) {
    const unsigned release = (packed >> 8) & 0xFFu;
    const unsigned revision = packed & 0xFFu;
    char text[16];
    // The release byte (bits 8-15) picks A, B, R or S for 0 to 3, and the revision byte picks a to
    // z for 0 to 25; other values show '?'. So 0x01020103 gives "B1.2d".
    std::snprintf(text, sizeof text, "%c%u.%u%c", release <= 3 ? "ABRS"[release] : '?', (packed >> 24) & 0xFFu,
                  (packed >> 16) & 0xFFu, revision <= 25 ? static_cast<char>('a' + revision) : '?');
    return text;
}

std::uint32_t ParseVersionText(std::string_view text) {
    std::uint32_t key = 0;
    // An invalid text gives key 0. Every valid key is at least 0x61 because of its letter, so an
    // invalid text compares below any valid one.
    return ScanVersion(text, &key) ? key : 0;
}

bool IsValidVersionText(std::string_view text) {
    std::uint32_t key = 0;
    return ScanVersion(text, &key);
}

bool VersionEquals(std::string_view a, std::string_view b) { return ParseVersionText(a) == ParseVersionText(b); }
bool IsVersionGreater(std::string_view a, std::string_view b) { return ParseVersionText(a) > ParseVersionText(b); }
bool IsVersionGreaterOrEqual(std::string_view a, std::string_view b) {
    return ParseVersionText(a) >= ParseVersionText(b);
}
bool IsVersionLess(std::string_view a, std::string_view b) { return ParseVersionText(a) < ParseVersionText(b); }

FirmwareFileRead ReadFirmwareImageCode(const std::string& path, std::uint16_t* code) {
    std::uint8_t b[2];
    const FirmwareFileRead read = ReadFileBytes(path, kImageCodeOffset, b, sizeof b);
    if (read == FirmwareFileRead::Done) *code = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
    return read;
}

FirmwareFileRead ReadFirmwareImageWord(const std::string& path, std::uint32_t* word) {
    std::uint8_t b[4];
    const FirmwareFileRead read = ReadFileBytes(path, kImageWordOffset, b, sizeof b);
    if (read == FirmwareFileRead::Done) {
        *word = static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
                static_cast<std::uint32_t>(b[2]) << 8 | b[3];
    }
    return read;
}

bool IsFirmwareFileIncompatible(int deviceType, const std::string& path) {
    std::uint16_t code = 0;
    if (ReadFirmwareImageCode(path, &code) != FirmwareFileRead::Done) return true;
    // Codes 0 and 255 are refused for every type. For a type with no image the expected -1 never
    // matches an unsigned code, so every file is incompatible.
    if (code == 0 || code == 255) return true;
    return code != ExpectedImageCode(deviceType);
}

std::uint32_t ReadFirmwareFileWord(const std::string& path) {
    std::uint32_t word = 0;
    // A file that cannot be read in full gives 0.
    return ReadFirmwareImageWord(path, &word) == FirmwareFileRead::Done ? word : 0;
}

void FillDeviceTypeCombo(int kind, std::vector<DeviceTypeChoice>& items, int& selected) {
    items = DeviceTypeList(kind);
    // The list is copied and its first entry selected, or -1 when the kind has no list.
    selected = items.empty() ? -1 : 0;
}
