#pragma once
// A clipboard kept in memory, for tests: setting data replaces every format, as the desktop
// clipboard does; a preset result makes the next calls fail as the desktop's could.

#include <map>
#include <string>
#include <vector>

#include "platform/Clipboard.h"

namespace testsupport {

class MemoryClipboard : public platform::Clipboard {
public:
    std::map<std::string, std::vector<std::uint8_t>> formats;
    platform::ClipboardResult failWith = platform::ClipboardResult::Ok;
    int sets = 0;

    platform::ClipboardResult SetData(const std::string& format, const std::vector<std::uint8_t>& bytes) override {
        if (failWith != platform::ClipboardResult::Ok) return failWith;
        ++sets;
        formats.clear();
        formats[format] = bytes;
        return platform::ClipboardResult::Ok;
    }
    platform::ClipboardResult GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const override {
        if (failWith != platform::ClipboardResult::Ok) return failWith;
        const auto it = formats.find(format);
        if (it == formats.end()) return platform::ClipboardResult::NoData;
        bytes = it->second;
        return platform::ClipboardResult::Ok;
    }
    bool HasData(const std::string& format) const override { return formats.count(format) != 0; }
};

}  // namespace testsupport
