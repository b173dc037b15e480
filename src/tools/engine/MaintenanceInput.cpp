#include "tools/engine/MaintenanceInput.h"

#include <charconv>
#include <fstream>
#include <sys/stat.h>

#include "framework/util/NetworkUtils.h"
#include "platform/AtomicFile.h"

bool IsMaintenanceAddress(const std::string& text) {
    if (text.empty() || text.size() > AddressListFile::kMaxLine) return false;
    std::string error;
    if (ValidateIpv4Text(text, error)) return true;
    if (text.find_first_not_of('.') == std::string::npos) return false;
    return ValidateHostName(text, error);
}

int LoadAddressListFile(const std::string& path, AddressListFile& file) {
    file = AddressListFile();
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (IsMaintenanceAddress(line))
            file.addresses.push_back(line);
        else
            ++file.skippedLines;
    }
    if (in.bad()) {
        file = AddressListFile();
        return -1;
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
    return out.Commit(reason);
}

std::string CheckCertificateFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "The certificate file cannot be opened.";
    constexpr const char* kReadError = "An error occurred while reading the certificate file.";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return kReadError;
    std::string text;
    char piece[100];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxCertificateBytes) return kReadError;
    }
    if (in.bad()) return kReadError;
    constexpr std::string_view kBegin = "BEGIN CERTIFICATE";
    const std::size_t begin = text.find(kBegin);
    if (begin == std::string::npos) return "The file is not a valid certificate. BEGIN CERTIFICATE not found.";
    if (text.find(kBegin, begin + kBegin.size()) != std::string::npos)
        return "The file must not have more than one certificate.";
    if (text.find("END CERTIFICATE") == std::string::npos)
        return "The file is not a valid certificate. END CERTIFICATE not found.";
    return {};
}

NumberText ParseNumberText(const std::string& text, std::int64_t& value) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return NumberText::Empty;
    const std::size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '-') return NumberText::NotInteger;
    }
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) return NumberText::NotInteger;
    return NumberText::Integer;
}
