/*
 * Finds the options file and applies its text to TlvOptionSwitches. ReadOptionsFile tries the
 * paths from OptionsFileCandidates in order and applies only the first one that loads. ApplyText
 * cuts that text into lines and pieces for ApplyLine. ApplyLine upper-cases a copy of each line
 * and looks for each keyword as a substring, so a later line overwrites an earlier value. Numbers
 * are read by ReadDecimal with atol-like rules.
 */
#include "framework/util/OptionSwitches.h"

#include <limits>
#include <memory>

#include "framework/text/AsciiCase.h"
#include "platform/RegularFile.h"

namespace {

// A 1200-character line reaches ApplyLine as pieces of 511, 511 and 178.
constexpr std::size_t kPieceChars = 511;
// An options file is a few lines; anything far larger is no options file.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// The same characters isspace accepts in the C locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads a signed decimal number the way the C library's atol does: leading blanks, an optional
// sign, then digits up to the first non-digit; saturated instead of overflowing. Sets used to
// whether any digit was read.
std::int64_t ReadDecimal(std::string_view text, std::size_t& pos, bool& used) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    std::int64_t value = 0;
    used = false;
    // kLimit is 2147483648: once the value reaches it no further digits are added, so
    // "99999999999" stops at 9999999999 and is then cut to kLimit. A minus sign turns it into
    // exactly INT32_MIN.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() + std::int64_t{1};
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        used = true;
        if (value < kLimit) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (value > kLimit) value = kLimit;
    return negative ? -value : value;
}

// Within ReadDecimal's results only +2147483648 lies outside int32 and comes out as INT32_MAX.
std::int32_t ClampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

void TlvOptionSwitches::ApplyLine(std::string_view original) {
    std::string line(original);
    // Keywords match anywhere, including inside longer words or text meant as a remark: any line
    // containing "UDP" selects UDP.
    for (char& c : line) c = AsciiToUpper(c);
    const auto has = [&](std::string_view keyword) { return line.find(keyword) != std::string::npos; };
    // The first '=' of the line; every keyword on the line that takes a value reads after it.
    const auto equals = line.find('=');
    const auto numberAfterEquals = [&]() {
        std::size_t pos = equals + 1;
        bool used = false;
        return ReadDecimal(line, pos, used);
    };

    // These flags only switch one way; no line turns them back.
    if (has("BREVANT")) brevantEnabled = 1;
    if (has("GATEDOORLOCK")) gateDoorLockEnabled = 1;
    if (has("ETHERNETPHYSICALLINK")) ethernetPhysicalLinkEnabled = 1;
    if (has("NOKIA")) nokiaEnabled = 1;
    if (has("UDP")) socketType = kSocketUdp;
    if (has("AUTOASSIGN")) autoAssign = 1;
    if (has("PIDLOOPSACTION") && equals != std::string::npos) {
        // Only the three actions the send sequence knows; anything else keeps the setting.
        const std::int64_t action = numberAfterEquals();
        // "=7" keeps the earlier action, but "=abc" reads 0 (the digit flag is not checked) and
        // sets none.
        if (action >= 0 && action <= 2) pidLoopsAction = static_cast<int>(action);
    }
    // Clears every flag, the passive bit included.
    if (has("FTPACTIVE")) ftpConnectFlags = 0;
    if (has("SIGNALQUALITY") && equals != std::string::npos) {
        std::array<std::int32_t, 5> read{};
        std::size_t pos = equals + 1;
        bool complete = true;
        for (std::size_t i = 0; i < read.size() && complete; ++i) {
            if (i > 0) {
                // A blank before a comma stops the list; blanks after a comma are skipped by
                // ReadDecimal.
                if (pos >= line.size() || line[pos] != ',') { complete = false; break; }
                ++pos;
            }
            bool used = false;
            read[i] = ClampToInt32(ReadDecimal(line, pos, used));
            complete = used;
        }
        // All five numbers or nothing: "=5,15,25" leaves the defaults; text after the fifth number
        // is ignored.
        if (complete) signalQuality = read;
    }
    if (has("MRU") && equals != std::string::npos) {
        const std::int64_t limit = numberAfterEquals();
        // Clamped to 0..50: "MRU=80" gives 50, "MRU=-3" and "MRU=x" give 0.
        maxRecentDevices = limit < 0 ? 0 : limit > kMaxRecentDevicesLimit ? kMaxRecentDevicesLimit : static_cast<int>(limit);
    }
    if (has("ALLOWZANTISACCESS")) allowZantisAccess = 1;
    if (has("DONTPRESERVERAMFILES")) preserveRamFiles = 0;
    if (has("DONTPRESERVEFLASHFILES")) preserveFlashFiles = 0;
    if (has("DONTBEANNOYING")) dontBeAnnoying = 1;
}

void TlvOptionSwitches::ApplyText(std::string_view text) {
    while (!text.empty()) {
        const auto newline = text.find('\n');
        // The line break stays in the piece; a last line without one is taken whole.
        std::size_t length = newline == std::string_view::npos ? text.size() : newline + 1;
        if (length > kPieceChars) length = kPieceChars;
        ApplyLine(text.substr(0, length));
        text.remove_prefix(length);
    }
}

std::vector<std::string> OptionsFileCandidates(const std::string& programFolder, std::string_view configDirs) {
    std::vector<std::string> out;
    std::string folder = programFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    out.push_back(folder + "/" + TlvOptionSwitches::kFileName);
    const auto slash = folder.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    out.push_back(parent + "/" + TlvOptionSwitches::kFileName);

    std::string systemFolder = "/etc/xdg";
    while (!configDirs.empty()) {
        const auto colon = configDirs.find(':');
        const std::string_view entry = configDirs.substr(0, colon);
        // Relative entries are skipped: "a:/etc/site:/etc/xdg" picks "/etc/site"; an empty list
        // keeps /etc/xdg.
        if (!entry.empty() && entry.front() == '/') {
            systemFolder = std::string(entry);
            break;
        }
        if (colon == std::string_view::npos) break;
        configDirs.remove_prefix(colon + 1);
    }
    while (systemFolder.size() > 1 && systemFolder.back() == '/') systemFolder.pop_back();
    out.push_back(systemFolder + "/Talvane/Korel Project/" + TlvOptionSwitches::kFileName);
    return out;
}

std::string ReadOptionsFile(TlvOptionSwitches& switches, const std::string& programFolder,
                            std::string_view configDirs) {
    for (const std::string& path : OptionsFileCandidates(programFolder, configDirs)) {
        std::string text;
        std::string reason;
        // A candidate that does not load is skipped and its reason dropped.
        if (!platform::ReadRegularFile(path, text, reason, kMaxFileBytes)) continue;
        switches.ApplyText(text);
        // The first loaded file ends the search even if it sets nothing.
        return path;
    }
    return {};
}
