#pragma once
// The controllers that the maker's configuration tools have defined on this computer: a name
// per controller, and for each name the host and time-out by which it is reached. The device
// list offers them beside its own connections. No such tools exist on this platform, so the
// program uses the empty catalogue; tests give their own.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ControllerDefinition {
    std::string host;           // IP address or host name
    std::int32_t timeoutMs = 0;
};

class ControllerCatalogue {
public:
    virtual ~ControllerCatalogue() = default;

    // Every controller name, in the catalogue's order. False when the catalogue cannot be read.
    virtual bool GetControllerNames(std::vector<std::string>& names) const = 0;
    // The definition of one controller. False when the name has none that can be read.
    virtual bool ReadControllerDefinition(const std::string& name, ControllerDefinition& out) const = 0;
};

// A catalogue that knows no controllers.
class EmptyControllerCatalogue final : public ControllerCatalogue {
public:
    bool GetControllerNames(std::vector<std::string>& names) const override {
        names.clear();
        return true;
    }
    bool ReadControllerDefinition(const std::string&, ControllerDefinition&) const override { return false; }
};

}  // namespace platform
