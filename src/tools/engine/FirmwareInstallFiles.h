#pragma once
// The computer-side files of a firmware install: the unit folder's name, the copies of the
// device's files (never overwriting what an earlier install left), the saved ETHERNET 2 settings,
// and the write that puts those settings back on the device.

#include <cstdint>
#include <string>

#include "memmap/client/DeviceProbes.h"

class TlvFrellIoMemMap;

// The address text with every character other than a letter, digit or ".-_:" made '_'; empty
// (refused) for an empty text, "." and "..".
std::string UnitFolderName(const std::string& address);

// Whether a name a device listed may name a local file: not empty, no '/', '\\', NUL or control
// character, not "." or "..".
bool IsSafeDeviceFileName(const std::string& name);

// Copies source into folder/name, created new (O_CREAT|O_EXCL|O_NOFOLLOW, owner-only): an existing
// file of that name is never touched. True when the copy was made and holds expectedBytes bytes
// (when given); a copy that was made but fails is removed again.
bool CreateExclusiveCopy(const std::string& folder, const std::string& name, const std::string& source,
                         std::int64_t expectedBytes, std::string& reason);

// Fills an IP settings area with the four values and writes them with the ETHERNET 2 write; 1
// when that write gives 1, else 0. Four zeros clear the interface's settings.
int WriteEthernet2Settings(TlvFrellIoMemMap* client, std::uint32_t ip, std::uint32_t mask, std::uint32_t gateway,
                           std::uint32_t dns);

// "Enet2Settings.txt": four lines "<dotted>, Enet2IPAddress" ... , written as a whole or not at all.
bool SaveEthernet2SettingsFile(const std::string& path, const Ethernet2Settings& settings, std::string& reason);
