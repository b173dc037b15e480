#pragma once
// The recently used tag databases shown in the File menu: four entries, most recent first,
// kept in settings group "Recent File List" as "File1" .. "File4". Only paths that end in
// ".vnx" (any case) are taken.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Settings.h"

class RecentFileList {
public:
    static constexpr const char* kGroup = "Recent File List";
    static constexpr int kDefaultSize = 4;

    explicit RecentFileList(int size = kDefaultSize) : m_size(size) {}

    static bool IsTagDatabasePath(std::string_view path);

    void Load(const platform::Settings& settings);
    bool Save(platform::Settings& settings) const;
    // Puts the path first (once); false when the path is not a tag database path.
    bool Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Files() const { return m_files; }

private:
    int m_size;
    std::vector<std::string> m_files;
};
