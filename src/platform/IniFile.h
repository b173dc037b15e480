#pragma once
// A small settings file of sections and "key=value" lines, read and written with the rules the
// program's settings files rely on: section and key names compared ignoring ASCII case, values
// trimmed of blanks, a missing key read as its default, the first of two equal keys (or
// sections) winning, and every line the program does not change (comments, unknown keys, odd
// lines) kept as it was. Saving writes the whole file atomically.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
public:
    // Larger files are refused when loaded.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // Any bytes; lines end at '\n', a '\r' before it is part of the line ending.
    static IniFile Parse(std::string_view text);

    // A file that does not exist reads as an empty one; false with the reason when the file
    // exists but cannot be read or is larger than kMaxFileBytes (the object is then empty).
    bool Load(const std::string& path, std::string& reason);
    // The whole text, written atomically. False with the reason, the old file then untouched.
    bool Save(const std::string& path, std::string& reason) const;

    // The trimmed value of the first such key in the first such section that has it, else the
    // default.
    std::string Get(std::string_view section, std::string_view key,
                    std::string_view defaultValue) const;
    // Replaces the key's line (the first one), else adds "key=value" at the end of the section,
    // else adds the section at the end of the file. Line breaks in the value become blanks.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // The file's text: every line followed by the file's line ending ("\r\n" unless the file
    // read used "\n").
    std::string Text() const;
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    // The section header's name, or false for any other line.
    static bool SectionName(std::string_view line, std::string_view& name);
    // A "key=value" line's trimmed key and value, or false.
    static bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value);
    // [first, end) line indices of each section body of that name, in file order.
    std::vector<std::pair<std::size_t, std::size_t>> SectionBodies(std::string_view section) const;

    std::vector<std::string> lines_;
    std::string newline_ = "\r\n";
};

}  // namespace platform
