#pragma once
// What the maintenance of many units reads from the user and from files, checked before any
// device is touched: the addresses of its address list, address-list files (".ipl"), the CA
// root certificate it uploads and the numbers of its parameter boxes.

#include <cstdint>
#include <string>
#include <vector>

// A dotted IPv4 address, or a host name the host name check accepts ("." and ".." are not).
bool IsMaintenanceAddress(const std::string& text);

// An address-list file: plain text, one address per line. Lines end in CR LF, LF or LF CR; a
// last line without a line end counts. Lines longer than kMaxLine characters are no address.
struct AddressListFile {
    static constexpr std::size_t kMaxLine = 255;
    // Far beyond any list of units (a line is at most kMaxLine characters and its end).
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

    std::vector<std::string> addresses;  // the lines that are addresses, in file order
    int skippedLines = 0;                // non-empty lines that are not addresses
};

// 1, or -1 when the file cannot be opened or read (no regular file of at most kMaxFileBytes),
// with the path and the reason in reason when given. Empty lines are passed over silently.
int LoadAddressListFile(const std::string& path, AddressListFile& file, std::string* reason = nullptr);
// Every address followed by CR LF (the files are shared with Windows users), written whole or
// not at all (an existing file then stays as it was). False with the reason.
bool SaveAddressListFile(const std::string& path, const std::vector<std::string>& addresses, std::string& reason);

// A PEM certificate file holding exactly one certificate: empty when it is acceptable, else the
// message for the user (with the path and the reason when it is no regular file that opens).
// Files over kMaxCertificateBytes count as unreadable.
inline constexpr std::uint64_t kMaxCertificateBytes = 1024 * 1024;
std::string CheckCertificateFile(const std::string& path);

// The text of a number box: empty, a whole decimal integer (an optional sign, digits, nothing
// else; surrounding blanks allowed), or anything else.
enum class NumberText { Empty, Integer, NotInteger };
NumberText ParseNumberText(const std::string& text, std::int64_t& value);
