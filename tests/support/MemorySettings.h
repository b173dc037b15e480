/*
 * Keeps settings in a map keyed by group and key, with numbers stored as decimal text. ReadNumber
 * parses what WriteNumber wrote, and it reads text from WriteText as a number only when the whole
 * text is digits. Tests can preset or inspect values directly, count writes and make writes fail.
 */
#pragma once
// Settings kept in memory, for tests; the values can be inspected and preset directly.

#include <charconv>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Settings.h"

namespace testsupport {

class MemorySettings : public platform::Settings {
public:
    // Ordered by group, then key, so Keys lists a group's keys in ascending order.
    std::map<std::pair<std::string, std::string>, std::string> values;
    // Counts only writes that succeed, whether through WriteText or WriteNumber; while failWrites
    // is set, neither the count nor the map changes.
    int writes = 0;
    bool failWrites = false;

    std::optional<std::string> ReadText(const std::string& group, const std::string& key) const override {
        const auto it = values.find({group, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool WriteText(const std::string& group, const std::string& key, const std::string& value) override {
        if (failWrites) return false;
        ++writes;
        values[{group, key}] = value;
        return true;
    }
    std::optional<std::uint32_t> ReadNumber(const std::string& group, const std::string& key) const override {
        const auto text = ReadText(group, key);
        if (!text) return std::nullopt;
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        // An empty text, a sign, trailing characters or a value beyond 32 bits gives no number:
        // "12x" stops at x and fails the end check, and "4294967296" overflows.
        if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
        return value;
    }
    bool WriteNumber(const std::string& group, const std::string& key, std::uint32_t value) override {
        return WriteText(group, key, std::to_string(value));
    }
    // Not affected by failWrites, and succeeds even when the entry was absent.
    bool Remove(const std::string& group, const std::string& key) override {
        values.erase({group, key});
        return true;
    }
    std::vector<std::string> Keys(const std::string& group) const override {
        std::vector<std::string> keys;
        for (const auto& [name, value] : values)
            if (name.first == group) keys.push_back(name.second);
        return keys;
    }
    bool Has(const std::string& group, const std::string& key) const { return values.count({group, key}) != 0; }
};

}  // namespace testsupport
