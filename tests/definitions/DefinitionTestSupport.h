#pragma once
// Helpers of the definition tests: the fixture folder, the shipped def folder beside the test
// program, a temporary folder, and reading a record from text.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "definitions/TlvDefinitionFile.h"
#include "framework/ProgramFolders.h"

namespace deftest {

inline std::string Fixture(const std::string& name) {
    const char* root = std::getenv("VARNEL_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/def_fixtures/" + name;
}

// The definition files the program ships, copied beside the test program by the build.
inline std::filesystem::path ShippedDefFolder() { return std::filesystem::path(GetProgramFolder()) / "def"; }

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnel-defs-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }

    void Write(const std::string& relative, const std::string& text) const {
        const auto target = m_path / relative;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
    }
    // Copies the shipped definition files into a sub-folder ("" for the folder itself).
    void CopyShipped(const std::string& relative) const {
        const auto target = m_path / relative;
        std::filesystem::create_directories(target);
        for (const auto& entry : std::filesystem::directory_iterator(ShippedDefFolder()))
            std::filesystem::copy_file(entry.path(), target / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path m_path;
};

// Reads one record of the definition class from the text.
template <typename T>
int ReadRecord(T& definition, const std::string& text) {
    TlvDefinitionFile file;
    file.OpenText(text);
    return definition.ReadFromFile(file);
}

}  // namespace deftest
