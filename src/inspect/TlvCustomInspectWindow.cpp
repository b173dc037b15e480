/*
 * Finds the custom inspect window files and makes one TlvCustomInspectWindow per file path.
 * CustomWindowFiles lists the regular ".ciw" files of one folder in sorted order.
 * LoadCustomInspectWindows tries the "custom" sub-folder first and the program folder only as a
 * fallback.
 */
#include "inspect/TlvCustomInspectWindow.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool HasCustomWindowExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    // ASCII-only lowercasing, so ".CIW" and ".Ciw" also match.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension == ".ciw";
}

std::vector<std::string> CustomWindowFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // A missing or unreadable folder, or an error partway through, ends the listing with what was
    // found so far; nothing is thrown.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as not a regular file.
        if (it->is_regular_file(typeError) && HasCustomWindowExtension(it->path())) files.push_back(it->path().string());
    }
    // Sorted as full path strings, which within one folder is file-name order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::unique_ptr<TlvCustomInspectWindow>> LoadCustomInspectWindows(const std::string& programFolder) {
    std::vector<std::string> files = CustomWindowFiles(fs::path(programFolder) / "custom");
    // Falls back only when "custom" yields no ".ciw" files, which includes the case where that
    // folder does not exist.
    if (files.empty()) files = CustomWindowFiles(fs::path(programFolder));
    std::vector<std::unique_ptr<TlvCustomInspectWindow>> windows;
    for (std::string& file : files) windows.push_back(std::make_unique<TlvCustomInspectWindow>(std::move(file)));
    return windows;
}
