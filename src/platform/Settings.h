#pragma once
// Per-user settings by group and key: the program keeps its window placements, last folders and
// similar values here. The desktop shell stores them with QSettings; tests keep them in memory.
// Groups are the names the values have always had ("Startup Parameters", "Dialogs", ...); a
// group may name a sub-group with '/'.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Settings {
public:
    virtual ~Settings() = default;

    // The value as text, whatever type it was stored with; empty when missing.
    virtual std::optional<std::string> ReadText(const std::string& group, const std::string& key) const = 0;
    // False when the value could not be stored.
    virtual bool WriteText(const std::string& group, const std::string& key, const std::string& value) = 0;

    // The value as an unsigned 32-bit number; empty when missing or not a number.
    virtual std::optional<std::uint32_t> ReadNumber(const std::string& group, const std::string& key) const = 0;
    virtual bool WriteNumber(const std::string& group, const std::string& key, std::uint32_t value) = 0;

    // Removes the value; true also when there was none.
    virtual bool Remove(const std::string& group, const std::string& key) = 0;

    // The names of the values directly in the group (not those of its sub-groups), in the
    // store's order; none when the store cannot list them.
    virtual std::vector<std::string> Keys(const std::string& /*group*/) const { return {}; }

    // Where the values are kept (a file path), for texts that send the user there; empty when
    // they are kept in no file.
    virtual std::string Location() const { return {}; }
};

}  // namespace platform
