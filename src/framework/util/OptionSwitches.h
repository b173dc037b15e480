#pragma once
// The feature switches of the options file "Options.def": a plain text file, one switch per line
// by convention, edited with a text editor. Keywords are matched without regard to case anywhere
// in a line, so one line can set several switches; a value follows the line's first "=".
// A missing file is normal and leaves every default.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TlvOptionSwitches {
    static constexpr std::int32_t kSocketTcp = 1;
    static constexpr std::int32_t kSocketUdp = 2;
    static constexpr std::uint32_t kFtpPassive = 0x08000000;
    static constexpr int kMaxRecentDevicesLimit = 50;
    static constexpr const char* kFileName = "Options.def";

    int brevantEnabled = 0;
    int gateDoorLockEnabled = 0;
    int ethernetPhysicalLinkEnabled = 0;
    int nokiaEnabled = 0;
    int autoAssign = 0;
    int allowZantisAccess = 0;
    int preserveRamFiles = 1;
    int preserveFlashFiles = 1;
    int dontBeAnnoying = 0;
    std::int32_t socketType = kSocketTcp;
    int pidLoopsAction = 0;                   // 0 none, 1 deactivate, 2 manual mode
    std::uint32_t ftpConnectFlags = kFtpPassive;
    std::array<std::int32_t, 5> signalQuality{10, 20, 30, 40, 50};
    int maxRecentDevices = 5;                 // 0 .. 50

    // Applies one line of the file (any case, line break included or not).
    void ApplyLine(std::string_view line);
    // Applies a whole file's text; lines longer than 511 characters are taken in pieces, each
    // piece a line of its own.
    void ApplyText(std::string_view text);
};

// The places the options file is looked for, in order: the program folder, its parent, then
// "Talvane/Korel Project" in the first system configuration folder of configDirs (the XDG
// system configuration list, colon-separated; /etc/xdg when it names no absolute folder).
std::vector<std::string> OptionsFileCandidates(const std::string& programFolder, std::string_view configDirs);

// Reads the first candidate that opens into the switches; returns its path, or empty when none
// opened (the switches are then unchanged).
std::string ReadOptionsFile(TlvOptionSwitches& switches, const std::string& programFolder,
                            std::string_view configDirs);
