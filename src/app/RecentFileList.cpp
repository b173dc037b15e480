/*
 * Keeps the most recent tag database paths, newest first, at most m_size of them, stored as File1
 * to FileN in one settings group.
 */
#include "app/RecentFileList.h"

#include <algorithm>

#include "storage/TagDatabasePath.h"

namespace {

std::string KeyOf(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

bool RecentFileList::IsTagDatabasePath(std::string_view path) {
    return HasTagDatabaseExtension(path);
}

void RecentFileList::Load(const platform::Settings& settings) {
    m_files.clear();
    for (int i = 0; i < m_size; ++i) {
        const auto path = settings.ReadText(kGroup, KeyOf(i));
        // Empty values and repeats are skipped, so the list can be shorter than the keys read.
        if (path && !path->empty() && std::find(m_files.begin(), m_files.end(), *path) == m_files.end())
            m_files.push_back(*path);
    }
}

bool RecentFileList::Save(platform::Settings& settings) const {
    bool ok = true;
    for (int i = 0; i < m_size; ++i) {
        // Slots past the list are removed so stale entries do not return; ok comes last so every
        // slot is still tried.
        if (static_cast<std::size_t>(i) < m_files.size()) ok = settings.WriteText(kGroup, KeyOf(i), m_files[i]) && ok;
        else ok = settings.Remove(kGroup, KeyOf(i)) && ok;
    }
    return ok;
}

bool RecentFileList::Add(const std::string& path) {
    if (!IsTagDatabasePath(path)) return false;
    Remove(path);
    m_files.insert(m_files.begin(), path);
    // Example with four slots: [a,b,c,d] plus c gives [c,a,b,d]; then adding e gives [e,c,a,b],
    // dropping d.
    if (m_files.size() > static_cast<std::size_t>(m_size)) m_files.resize(m_size);
    return true;
}

void RecentFileList::Remove(const std::string& path) { std::erase(m_files, path); }
