#pragma once
// A host resolver answering from a table of names and IPv4 addresses, without pauses: a name
// not in the table does not resolve.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/HostResolver.h"

namespace testsupport {

class FakeResolver : public platform::HostResolver {
public:
    std::map<std::string, std::uint32_t> names;

    bool Lookup(const std::string& host, std::vector<platform::ResolvedAddress>& out) override {
        const auto found = names.find(host);
        if (found == names.end()) return false;
        out.push_back(platform::ResolvedAddress::FromIpv4(found->second));
        return true;
    }
    void Pause(std::uint32_t) override {}
};

}  // namespace testsupport
