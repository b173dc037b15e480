#pragma once
// A custom inspect window: a user-defined pane read from a ".ciw" file. For now it holds only
// its file's full name, which is also its menu text; reading and parsing the file come with the
// custom window parser.

#include <memory>
#include <string>
#include <vector>

class TlvCustomInspectWindow {
public:
    explicit TlvCustomInspectWindow(std::string path) : m_path(std::move(path)) {}

    const std::string& GetPath() const { return m_path; }
    // The text of the window's item in the Inspect window's "Other" menu.
    const std::string& GetMenuText() const { return m_path; }

private:
    std::string m_path;
};

// The custom windows of the program folder: the ".ciw" files of its "custom" folder, or, when
// that holds none, those of the program folder itself; in file-name order (extension case
// ignored). A window whose file cannot be read is still listed.
std::vector<std::unique_ptr<TlvCustomInspectWindow>> LoadCustomInspectWindows(const std::string& programFolder);
