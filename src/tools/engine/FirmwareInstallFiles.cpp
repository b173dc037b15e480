/*
 * Helps install firmware files and set a unit's second Ethernet port. Unit addresses become folder
 * names with unsafe characters replaced, and device file names are checked before use. A source
 * file is copied into a folder as a new file, and removed again on any failure. The port's address
 * settings are written to a unit or saved as a four-line text file.
 */
#include "tools/engine/FirmwareInstallFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "framework/util/NetworkUtils.h"
#include "memmap/areas/CMM_Ip.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

// Each character other than ASCII letters, digits, '.', '-', '_' and ':' becomes '_', so
// "fe80::1%eth0" gives "fe80::1_eth0"; empty, "." and ".." give an empty name.
std::string UnitFolderName(const std::string& address) {
    if (address.empty() || address == "." || address == "..") return {};
    std::string name = address;
    for (char& c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == '_' || c == ':';
        if (!keep) c = '_';
    }
    return name;
}

bool IsSafeDeviceFileName(const std::string& name) {
    // Refuses empty, "." and "..", and any name holding a path separator, a control character or
    // DEL.
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

bool CreateExclusiveCopy(const std::string& folder, const std::string& name, const std::string& source,
                         std::int64_t expectedBytes, std::string& reason) {
    if (!IsSafeDeviceFileName(name)) {
        reason = "refused name";
        return false;
    }
    // The folder is opened once and the file created relative to it; O_NOFOLLOW refuses a folder
    // path whose last part is a symbolic link.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // O_EXCL never overwrites: an existing entry of that name fails with EEXIST, so the cleanup
    // below can only remove a file made by this call.
    const int out = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        reason = errno == EEXIST ? "a file of that name is already there" : std::strerror(errno);
        ::close(dir);
        return false;
    }
    bool ok = true;
    std::int64_t copied = 0;
    const int in = platform::OpenRegularFile(source, reason);
    if (in < 0) ok = false;
    std::vector<char> buffer(64 * 1024);
    while (ok) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            reason = std::strerror(errno);
            break;
        }
        for (ssize_t done = 0; done < got && ok;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                ok = false;
                reason = std::strerror(errno);
            } else {
                done += put;
            }
        }
        // copied counts bytes read, compared with expectedBytes once the copy ends.
        copied += got;
    }
    if (in >= 0) ::close(in);
    // Success is reported only after fsync has flushed the data and close has succeeded.
    if (ok && ::fsync(out) != 0) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (::close(out) != 0 && ok) {
        ok = false;
        reason = std::strerror(errno);
    }
    // A negative expectedBytes skips the size check.
    if (ok && expectedBytes >= 0 && copied != expectedBytes) {
        ok = false;
        reason = "the copy holds " + std::to_string(copied) + " bytes, the device listed " +
                 std::to_string(expectedBytes);
    }
    if (!ok) ::unlinkat(dir, name.c_str(), 0);  // only the file made here
    ::close(dir);
    return ok;
}

int WriteEthernet2Settings(TlvFrellIoMemMap* client, std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway,
                           std::uint32_t dns) {
    CMM_Ip area;
    area.ipAddress = {ip, true};
    area.subnetMask = {mask, true};
    area.gateway = {gateway, true};
    area.dnsServer = {dns, true};
    // Folds the write result to 1 on success and 0 for anything else.
    return area.WriteEthernet2(client) == 1 ? 1 : 0;
}

bool SaveEthernet2SettingsFile(const std::string& path, const Ethernet2Settings& settings, std::string& reason) {
    platform::AtomicFile file;
    if (!file.Open(path, reason)) return false;
    // One line per setting: the address text, a comma and a space, then the key.
    file.Write(Ipv4ToText(settings.ip) + ", Enet2IPAddress\n");
    file.Write(Ipv4ToText(settings.mask) + ", Enet2SubnetMask\n");
    file.Write(Ipv4ToText(settings.gateway) + ", Enet2Gateway\n");
    file.Write(Ipv4ToText(settings.dns) + ", Enet2DNS\n");
    return file.Commit(reason);
}
