// Folder listings a device's FTP server sends (MLSD facts, or LIST lines in Unix and DOS form):
// the parse stays within its bounds and every entry it keeps is a plain name.

#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "tools/engine/FtpSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool mlsd : {true, false}) {
        std::vector<FtpListEntry> entries;
        if (!ParseListing(text, mlsd, 2026, entries)) {
            FUZZ_CHECK(entries.empty());
            continue;
        }
        FUZZ_CHECK(entries.size() <= FtpSession::kMaxListingEntries);
        for (const auto& e : entries) {
            FUZZ_CHECK(!e.name.empty() && e.name != "." && e.name != "..");
            FUZZ_CHECK(e.name.find('\n') == std::string::npos);
            FUZZ_CHECK(!e.size || *e.size >= 0);
        }
    }
    return 0;
}

void VarnelFuzzSeeds(std::vector<fuzzsupport::Seed>& seeds) {
    seeds.push_back(fuzzsupport::SeedOf(
        "type=cdir;modify=20260101000000; .\r\n"
        "type=file;size=1234;modify=20240131235958;perm=r; config file.txt\r\n"
        "type=dir;modify=20240101000000.123; logs\r\n"));
    seeds.push_back(fuzzsupport::SeedOf(
        "total 8\r\n"
        "-rw-r--r--   1 root     root         4096 Dec 14 11:21 two  spaces\r\n"
        "drwxr-xr-x   2 root     root         4096 Jan  3  2021 folder\r\n"
        "lrwxrwxrwx 1 a b 3 Mar 01 2020 link -> target\r\n"));
    seeds.push_back(fuzzsupport::SeedOf(
        "12-14-26  11:21PM                 6 f.txt\r\n"
        "01-02-2019  12:05AM       <DIR>          sub dir\r\n"));
}
