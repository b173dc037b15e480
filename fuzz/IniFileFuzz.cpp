// The settings file reader and writer: whatever the bytes, a value written reads back as itself
// (trimmed), writing changes no other key's value, and the written text reads as the same file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "platform/IniFile.h"

namespace {

constexpr const char* kSections[] = {"INSTALL", "SERIAL", "PASSTHROUGH"};
constexpr const char* kKeys[] = {"ConnectionType", "ComPort", "2Wire", "FirmwareFile"};

// Gives the value the checks expect back after Set: line breaks become spaces, then blanks are cut
// from both ends, so " a\nb\t" becomes " a b\t" and then "a b".
std::string Trimmed(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!value.empty() && blank(value.back())) value.pop_back();
    std::size_t start = 0;
    while (start < value.size() && blank(value[start])) ++start;
    return value.substr(start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes choose the section and the key, so shorter inputs are skipped.
    if (size < 2) return 0;
    const std::size_t section = data[0] % 3;
    const std::size_t key = data[1] % 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    // The value that is set is at most the first 16 bytes of the same text that is parsed as the
    // file.
    const std::string value(text.substr(0, std::min<std::size_t>(text.size(), 16)));

    platform::IniFile file = platform::IniFile::Parse(text);
    // Text written from a parsed file must read back with the same value for every pair; the
    // "\x01" default tells a missing key apart from an empty value.
    const platform::IniFile reread = platform::IniFile::Parse(file.Text());
    for (const char* s : kSections)
        for (const char* k : kKeys) FUZZ_CHECK(reread.Get(s, k, "\x01") == file.Get(s, k, "\x01"));

    const platform::IniFile before = file;
    file.Set(kSections[section], kKeys[key], value);
    FUZZ_CHECK(file.Get(kSections[section], kKeys[key], "\x01") == Trimmed(value));
    // Setting one key may add at most three lines.
    FUZZ_CHECK(file.Lines().size() <= before.Lines().size() + 3);
    const platform::IniFile written = platform::IniFile::Parse(file.Text());
    // After the written text is parsed again, the chosen pair holds the trimmed value and each of
    // the other eleven pairs keeps its value from before Set.
    for (std::size_t s = 0; s < 3; ++s) {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string now = written.Get(kSections[s], kKeys[k], "\x01");
            if (s == section && k == key) {
                FUZZ_CHECK(now == Trimmed(value));
            } else {
                FUZZ_CHECK(now == before.Get(kSections[s], kKeys[k], "\x01"));
            }
        }
    }
    return 0;
}

void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    // The leading bytes 1 and 2 select SERIAL (1 % 3) and FirmwareFile (2 % 4).
    seeds.push_back(fuzzsupport::SeedOf(
        "\x01\x02[INSTALL]\r\nConnectionType=Serial\r\n\r\n[SERIAL]\r\nComPort=COM1\r\n"
        "FirmwareFile=/tmp/a.bin\r\n[PASSTHROUGH]\r\n2Wire=YES\r\n"));
    // A comment, a lowercase section and key, a padded value and a line without '=' give the
    // parser forms other than its own output.
    seeds.push_back(fuzzsupport::SeedOf("\x00\x00; comment\n[serial]\n comport = COM9 \nodd\n"));
}
