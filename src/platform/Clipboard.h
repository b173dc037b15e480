#pragma once
// The desktop clipboard as core code sees it: named formats holding bytes. The desktop shell
// implements it with the system clipboard; tests keep the data in memory. Data read from the
// clipboard may come from any program and is checked by whoever reads it.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ClipboardResult {
    Ok,
    FormatNotRegistered,  // the format name cannot be used
    CannotOpen,           // the clipboard is not available
    CannotAllocate,       // the data could not be placed
    NoData,               // nothing of that format is on the clipboard
};

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard's contents by the bytes under the format name.
    virtual ClipboardResult SetData(const std::string& format, const std::vector<std::uint8_t>& bytes) = 0;
    // The bytes held under the format name.
    virtual ClipboardResult GetData(const std::string& format, std::vector<std::uint8_t>& bytes) const = 0;
    virtual bool HasData(const std::string& format) const = 0;
};

}  // namespace platform
