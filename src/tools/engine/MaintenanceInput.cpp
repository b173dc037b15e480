/*
 * Checks user and file input before any device is touched. Address lines go through
 * IsMaintenanceAddress, both from list files and elsewhere. Files are read through ReadRegularFile
 * with a byte cap and written through AtomicFile. Number boxes are parsed strictly with
 * from_chars.
 */
#include "tools/engine/MaintenanceInput.h"

#include <charconv>
#include <sstream>

#include "framework/util/NetworkUtils.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

bool IsMaintenanceAddress(const std::string& text) {
    // The length limit comes first, so an over-long line is never parsed as an address.
    if (text.empty() || text.size() > AddressListFile::kMaxLine) return false;
    std::string error;
    if (ValidateIpv4Text(text, error)) return true;
    // A text made only of dots, such as "." or "...", never reaches the host-name check.
    if (text.find_first_not_of('.') == std::string::npos) return false;
    return ValidateHostName(text, error);
}

int LoadAddressListFile(const std::string& path, AddressListFile& file, std::string* reason) {
    // Cleared first, so a failed load leaves no addresses and a count of 0.
    file = AddressListFile();
    std::string bytes;
    std::string why;
    if (!platform::ReadRegularFile(path, bytes, why, AddressListFile::kMaxFileBytes)) {
        if (reason) *reason = path + ": " + why;
        return -1;
    }
    std::istringstream in(std::move(bytes));
    std::string line;
    while (std::getline(in, line)) {
        // getline splits on LF, so a CR LF end leaves a trailing CR; "a\n\rb" gives "a" and then
        // "\rb".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The CR of an LF CR end stands at the start of the next line.
        if (!line.empty() && line.front() == '\r') line.erase(0, 1);
        // Blank lines do not count as skipped.
        if (line.empty()) continue;
        if (IsMaintenanceAddress(line))
            file.addresses.push_back(line);
        else
            ++file.skippedLines;
    }
    return 1;
}

bool SaveAddressListFile(const std::string& path, const std::vector<std::string>& addresses, std::string& reason) {
    platform::AtomicFile out;
    if (!out.Open(path, reason)) return false;
    for (const std::string& address : addresses) {
        out.Write(address);
        out.Write("\r\n");
    }
    // Nothing replaces the file at path until Commit succeeds.
    return out.Commit(reason);
}

std::string CheckCertificateFile(const std::string& path) {
    std::string text;
    std::string reason;
    if (!platform::ReadRegularFile(path, text, reason, kMaxCertificateBytes)) {
        // A file that opens but is too large or fails in the middle is a failed read.
        if (platform::RegularFileOpens(path)) return "An error occurred while reading the certificate file.";
        return "The certificate file cannot be opened.\n\n" + path + ": " + reason;
    }
    constexpr std::string_view kBegin = "BEGIN CERTIFICATE";
    const std::size_t begin = text.find(kBegin);
    if (begin == std::string::npos) return "The file is not a valid certificate. BEGIN CERTIFICATE not found.";
    // The second search starts past the first marker, so two BEGIN markers mean two certificates.
    if (text.find(kBegin, begin + kBegin.size()) != std::string::npos)
        return "The file must not have more than one certificate.";
    if (text.find("END CERTIFICATE") == std::string::npos)
        return "The file is not a valid certificate. END CERTIFICATE not found.";
    return {};
}

NumberText ParseNumberText(const std::string& text, std::int64_t& value) {
    // Only spaces and tabs count as blanks.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return NumberText::Empty;
    const std::size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars accepts a leading '-' but not '+', so a '+' is stepped over here; "+" alone and
    // "+-5" are refused, and " +42 " gives 42.
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-') return NumberText::NotInteger;
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Trailing characters (e.g. "12a") leave stop short of end, and an out-of-range value gives
    // result_out_of_range; both are NotInteger.
    if (error != std::errc() || stop != end) return NumberText::NotInteger;
    return NumberText::Integer;
}
