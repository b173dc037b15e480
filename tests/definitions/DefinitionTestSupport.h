#pragma once
// Helpers of the definition tests: the fixture folder, the shipped def folder beside the test
// program, a temporary folder, and reading a record from text.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "definitions/TlvRecordFields.h"
#include "framework/util/ProgramFolders.h"
#include "support/ScratchFolder.h"

namespace deftest {

inline std::string Fixture(const std::string& name) {
    const char* root = std::getenv("VARNEL_TEST_DATA");
    return std::string(root ? root : "tests/data") + "/def_fixtures/" + name;
}

// The definition files the program ships, copied beside the test program by the build.
inline std::filesystem::path ShippedDefFolder() { return std::filesystem::path(GetProgramFolder()) / "def"; }

// A temporary folder that can also hold a copy of the shipped definition files.
class TempFolder : public testsupport::ScratchFolder {
public:
    // Copies the shipped definition files into a sub-folder ("" for the folder itself).
    void CopyShipped(const std::string& relative) const {
        const auto target = Path() / relative;
        std::filesystem::create_directories(target);
        for (const auto& entry : std::filesystem::directory_iterator(ShippedDefFolder()))
            std::filesystem::copy_file(entry.path(), target / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

// Reads one record of the definition class from the text.
template <typename T>
int ReadRecord(T& definition, const std::string& text) {
    TlvDefinitionFile file;
    file.OpenText(text);
    return definition.ReadFromFile(file);
}

}  // namespace deftest
