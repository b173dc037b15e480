/*
 * Moves configuration images between units, image files and their text form. Reading from a unit
 * finds the first readable image area, reads its length and second header word, then walks the
 * entries with ReadImageEntry, each entry's size moving the offset on until the declared length is
 * used up. Files are read as a 22-character header whose length field sizes the rest, and saved
 * through an atomic file. Sending parses the whole text with ParseImageText before any write,
 * writes each entry in blocks of at most kBlockBytes, turns a few known refused blocks into
 * warnings, and ends with a store to flash.
 */
#include "tools/engine/ConfigurationImage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>

#include "framework/text/AsciiText.h"
#include "framework/util/ConversionUtils.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/DeviceOperation.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/areas/CMM_CommPortControl.h"

namespace {

// Largest block moved in one ReadBlock or WriteBlock call; both entry reads and image writes split
// data at this size, so a 2000-byte entry goes as 768, 768 and 464 bytes.
constexpr std::uint32_t kBlockBytes = 768;
// Floor for the connection timeout while an image is moved: a connection set to 3000 ms still gets
// 10000 ms, one set to 20000 ms keeps its own.
constexpr int kMinimumTimeoutMs = 10000;

// Always exactly eight upper-case hexadecimal digits with leading zeros, the width of every number
// in the image text; 0x1A becomes "0000001A".
std::string Hex8(std::uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%8.8X", value);
    return text;
}

// Eight hexadecimal digits at pos as a big-endian number.
bool ParseHex8(const std::string& text, std::size_t pos, std::uint32_t& value) {
    // Fails before touching value when fewer than eight characters remain; a later non-hexadecimal
    // digit returns false with value only partly built.
    if (pos + 8 > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const int d = AsciiHexDigitValue(text[pos + i]);
        if (d < 0) return false;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    return true;
}

// Builds the opener that RunOnOpenedClient calls; settings and ui are captured by reference and
// must outlive the run, and both callers check connection for null first because the lambda reads
// its timeout.
DeviceOpener ImageOpener(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                         const TlvDeviceConnection* connection) {
    return [&settings, &ui, connection](TlvFrellIoMemMap& client) {
        const int timeout = std::max<int>(static_cast<int>(connection->GetTimeout()), kMinimumTimeoutMs);
        return OpenDeviceConnection(settings, ui, client, connection, &timeout, false, false);
    };
}

// Replaces only the first "%s" with name, without printf parsing, so a name holding '%' or "%s" is
// copied as it stands.
std::string WithName(const char* format, const std::string& name) {
    std::string out(format);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, name);
    return out;
}

// Replaces the first "0x%X" with the address in upper-case hex without leading zeros, e.g. 0x1F00
// for 7936.
std::string WithAddress(const char* format, std::uint32_t address) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%X", address);
    std::string out(format);
    const std::size_t at = out.find("0x%X");
    if (at != std::string::npos) out.replace(at, 4, number);
    return out;
}

}  // namespace

// A caller must test the result for 1, not for non-zero, since a failed search returns whatever
// the last read returned.
int LocateImageArea(TlvFrellIoMemMap& client, std::uint32_t& address) {
    address = 0;
    int result = 0;
    for (const std::uint32_t area : kImageAreaAddresses) {
        std::uint32_t first = 0;
        result = client.ReadQuadlet(area, &first);
        if (result == 1) {
            address = area;
            return result;
        }
    }
    return result;
}

int ReadImageEntry(TlvFrellIoMemMap& client, std::uint32_t entryAddress, std::uint32_t& address,
                   std::uint32_t& length, std::string& hex, std::uint32_t& entrySize, std::uint64_t maxEntryBytes) {
    int result = client.ReadQuadlet(entryAddress, &address);
    if (result == 1) result = client.ReadQuadlet(entryAddress + 4, &length);
    if (result != 1) return result;
    // Rejects an entry that would not fit in the caller's remaining budget before any data is
    // read; the 64-bit sum keeps a length near 4 GiB from wrapping. With 100 bytes left, a length
    // of 93 (101 in all) gives -1.
    if (std::uint64_t{length} + 8 > maxEntryBytes) return -1;
    std::uint8_t block[kBlockBytes];
    for (std::uint32_t done = 0; done < length;) {
        const std::uint32_t n = std::min(kBlockBytes, length - done);
        // The cast to 16 bits loses nothing because n is at most kBlockBytes.
        result = client.ReadBlock(entryAddress + 8 + done, static_cast<std::uint16_t>(n), block);
        if (result != 1) return result;
        // Hex is appended to, not replaced, so each entry needs a fresh string from the caller.
        hex += BytesToHexText(block, static_cast<int>(n));
        done += n;
    }
    entrySize = length + 8;
    return 1;
}

namespace {

// The image area as text (0, or 2 and 3 as ReadImageAsText) on an open client.
int ReadImageText(TlvFrellIoMemMap& client, std::string& text) {
    std::uint32_t area = 0, length = 0, second = 0;
    // No readable area and an unreadable length quadlet both count as a read failure (2).
    if (LocateImageArea(client, area) != 1 || client.ReadQuadlet(area, &length) != 1) return 2;
    // A length of 0 means there is no image (3), and so do lengths of 0x7FFFFFFF and above;
    // smaller lengths over kMaxImageEntriesBytes count as malformed (2).
    if (length == 0 || length >= 0x7FFFFFFF) return 3;
    if (length > kMaxImageEntriesBytes) return 2;
    if (client.ReadQuadlet(area + 4, &second) != 1) return 2;
    // Rebuilds the header as the text form lays it out, 30 characters before the first entry.
    std::string out = "FFFF" + Hex8(area) + ": " + Hex8(length) + Hex8(second);
    // Offsets count from the area address: entries start 8 bytes in, after the length and second
    // word, and run for length bytes.
    const std::uint64_t end = 8ull + length;
    for (std::uint64_t offset = 8; offset < end;) {
        std::uint32_t address = 0, n = 0, size = 0;
        std::string hex;
        // Passing end - offset as the budget makes each entry fit what remains; with length 20 and
        // a first entry of 12 bytes in all, 8 are left, so a second entry can only be empty.
        if (ReadImageEntry(client, area + static_cast<std::uint32_t>(offset), address, n, hex, size, end - offset) != 1)
            return 2;
        out += Hex8(address) + Hex8(n) + hex;
        offset += size;
    }
    // Text is assigned only on full success, so a failed read leaves the caller's cleared string
    // empty.
    text = std::move(out);
    return 0;
}

}  // namespace

int ReadImageAsText(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                    const TlvDeviceConnection* connection, std::string* text) {
    if (connection == nullptr || text == nullptr) return 4;
    text->clear();
    // Stays 1 (no connection) when the body does not run, because only the body sets outcome.
    int outcome = 1;
    RunOnOpenedClient(ImageOpener(settings, ui, connection),
                      [&](TlvFrellIoMemMap& client) { outcome = ReadImageText(client, *text); });
    return outcome;
}

int ReadImageFile(const std::string& path, std::string* text) {
    if (text == nullptr) return 2;
    text->clear();
    std::string reason;
    const int fd = platform::OpenRegularFile(path, reason);
    if (fd < 0) return 1;
    // Closes the descriptor on every return below, the out-of-memory one included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return 1;

    // Loops over partial reads and retries reads interrupted by a signal; end of file before n
    // bytes is a short read (2).
    auto readExactly = [fd](char* out, std::size_t n) -> int {  // 0 read, 2 short, 3 error
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got = ::read(fd, out + done, n - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return 3;
            if (got == 0) return 2;
            done += static_cast<std::size_t>(got);
        }
        return 0;
    };
    char head[22];
    // Any failure while reading the header, a read error included, is reported as 2.
    if (readExactly(head, sizeof head) != 0) return 2;
    const std::string header(head, sizeof head);
    std::uint32_t length = 0;
    // The header holds "FFFF", eight digits of area address, ": " at 12 and 13, and the entries
    // length at 14 to 21; only the colon and the length are checked.
    if (header[12] != ':' || !ParseHex8(header, 14, length)) return 2;
    if (length > kMaxImageEntriesBytes) return 2;
    // The rest is the second header word (8 digits) plus 2 digits per entry byte; length 100 gives
    // 208 characters, 230 in all.
    const std::uint64_t rest = 2ull * length + 8;
    // A longer file is accepted; only its first 22 + rest characters are read.
    if (static_cast<std::uint64_t>(info.st_size) < 22 + rest) return 2;  // before any allocation
    std::string out;
    try {
        out.resize(static_cast<std::size_t>(22 + rest));
    } catch (const std::bad_alloc&) {
        return 4;
    }
    std::copy(header.begin(), header.end(), out.begin());
    // A failure here returns readExactly's own code: 2 when the file ends early, 3 on a read
    // error.
    if (const int read = readExactly(out.data() + 22, static_cast<std::size_t>(rest))) return read;
    *text = std::move(out);
    return 0;
}

int WriteImageFile(const std::string& path, const std::string& text, std::string& reason) {
    platform::AtomicFile file;
    if (!file.Open(path, reason)) return 1;
    file.Write(text);
    return file.Commit(reason) ? 0 : 1;
}

bool ParseImageText(const std::string& text, std::vector<ImageTextEntry>& entries) {
    entries.clear();
    std::uint32_t length = 0;
    // The first 30 characters are the header; only the entries length at 14 is used, so the area
    // address and second word are not checked.
    if (text.size() < 30 || !ParseHex8(text, 14, length) || length > kMaxImageEntriesBytes) return false;
    // Entries end at 30 + 2L; any text after that is ignored.
    const std::uint64_t end = 30 + 2ull * length;
    if (text.size() < end) return false;
    for (std::uint64_t pos = 30; pos < end;) {
        ImageTextEntry entry;
        std::uint32_t n = 0;
        // Each entry needs its 16 header characters inside the entries; one that would cross end
        // makes the whole text malformed.
        if (pos + 16 > end || !ParseHex8(text, pos, entry.address) || !ParseHex8(text, pos + 8, n)) return false;
        pos += 16;
        // With 20 characters left after an entry header, n may be at most 10.
        if (pos + 2ull * n > end) return false;
        entry.data.resize(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            const int hi = AsciiHexDigitValue(text[pos + 2ull * i]);
            const int lo = AsciiHexDigitValue(text[pos + 2ull * i + 1]);
            if (hi < 0 || lo < 0) return false;
            // The first digit is the high nibble: "A5" gives 0xA5.
            entry.data[i] = static_cast<std::uint8_t>(hi << 4 | lo);
        }
        pos += 2ull * n;
        entries.push_back(std::move(entry));
    }
    return true;
}

namespace {

// The image written on an open client and stored to flash: 0, or 2 to 4 as SendImageToUnit.
int WriteImage(TlvFrellIoMemMap& client, const std::string& text, const std::string& name,
               std::vector<std::string>& messages) {
    // The whole text is checked first, so that a damaged image writes nothing.
    std::vector<ImageTextEntry> entries;
    if (!ParseImageText(text, entries)) {
        messages.push_back("- The source image was not formatted correctly or has been corrupted. Image transfer aborted.");
        return 2;
    }
    int warnings = 0;
    for (const ImageTextEntry& entry : entries) {
        const auto size = static_cast<std::uint32_t>(entry.data.size());
        for (std::uint32_t done = 0; done < size;) {
            const std::uint32_t n = std::min(kBlockBytes, size - done);
            const std::uint32_t at = entry.address + done;
            const std::uint8_t* data = entry.data.data() + done;
            // done moves on before the write, so every continue below goes to the next block.
            done += n;
            if (client.WriteBlock(at, static_cast<std::uint16_t>(n), data) == 1) continue;
            // A refused write at the web-security address only warns and drops the rest of that
            // entry; later entries are still written.
            if (at == mmaddr::kWebSecurity) {
                ++warnings;
                messages.push_back("- QM-139 Web Security is not supported on the destination I/O Unit.");
                break;  // the rest of this entry
            }
            // Refused blocks inside either of the two point ranges are skipped one block at a
            // time, each with its own warning.
            const bool pointRange = (at >= mmaddr::kPointRecords64 && at < mmaddr::kPointFloats64) ||
                                    (at >= mmaddr::kPointRecords4096 && at < mmaddr::kCalibration4096);
            if (pointRange) {
                ++warnings;
                messages.push_back(WithAddress("- Block at address 0x%X could not be written and was skipped.", at));
                continue;
            }
            // A refused 16-byte write at the comm-port control base is retried as its first 8
            // bytes; when that succeeds, only the half at base + 8 is reported as skipped.
            if (at == CMM_CommPortControl::kControlBase && n == 16 && client.WriteBlock(at, 8, data) == 1) {
                ++warnings;
                messages.push_back(WithAddress("- Block at address 0x%X could not be written and was skipped.", at + 8));
                continue;
            }
            // Any other refused block ends the transfer with 4, and the store to flash below is
            // not sent.
            messages.push_back(WithAddress("- An error occurred while writing to address 0x%X. A common reason for this "
                                           "type of error is incompatible firmware versions.",
                                           at));
            return 4;
        }
    }
    // Flash is stored only after every entry has been handled, warnings included.
    if (client.SendCommand(DeviceCommand::StoreToFlash) != 1) {
        messages.push_back(WithName("- An error occurred while saving to flash memory for I/O Unit %s.", name));
        return 3;
    }
    if (warnings == 0) {
        messages.push_back(WithName("Image successfully sent to I/O Unit %s.", name));
    } else {
        messages.push_back(WithName("Image sent to I/O Unit %s with ", name) + std::to_string(warnings) + " warnings.");
    }
    return 0;
}

}  // namespace

int SendImageToUnit(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                    const TlvDeviceConnection* connection, const std::string& text,
                    std::vector<std::string>& messages) {
    // With no connection the name is empty and the message below names no unit.
    const std::string name = connection ? connection->GetName() : std::string();
    if (connection != nullptr) {
        int outcome = 0;
        const DeviceOperationResult trip = RunOnOpenedClient(
            ImageOpener(settings, ui, connection),
            [&](TlvFrellIoMemMap& client) { outcome = WriteImage(client, text, name, messages); });
        // When the client never opened, the connecting message is added and 1 returned, whatever
        // outcome holds.
        if (trip.opened) return outcome;
    }
    messages.push_back(WithName("- An error occurred while connecting to I/O Unit %s.", name));
    return 1;
}
