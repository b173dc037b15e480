#include "tools/engine/CFileManager.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/FileTransferFixture.h"

namespace {

using namespace transfertest;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using Response = devsim::FtpPeer::Response;

const char* const kHost = "127.0.0.1";

// Bytes a text-mode transfer would change.
std::string BinaryBytes() {
    std::string bytes = "line one\r\nline two\n";
    bytes += std::string("\0\x1A\r\r\n\xFF", 6);
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
    return bytes;
}

class FileTransfer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(unit.Start()); }

    int Run(CFileManager& engine, std::string* step = nullptr) { return RunToEnd(engine, step); }

    SimulatedUnit unit;
};

TEST_F(FileTransfer, BinaryFileGoesUpIsListedComesBackAndIsDeleted) {
    const std::string bytes = BinaryBytes();
    WriteAll(unit.Local("image.bin"), bytes);
    std::filesystem::create_directories(unit.Ram() / "logs");  // a folder is never listed
    auto engine = unit.Engine();
    std::string step;

    ASSERT_EQ(0, engine->StartWriteFile(kHost, unit.Local("image.bin").string(), "image copy.bin", unit.MemMapPort(),
                                        1000, false, false));
    EXPECT_EQ(0, Run(*engine, &step));
    EXPECT_EQ(step, "Write file succeeded");
    EXPECT_EQ(ReadAll(unit.Ram() / "image copy.bin"), bytes);

    ASSERT_EQ(0, engine->StartReadFilenames(kHost, unit.MemMapPort(), 1000));
    EXPECT_EQ(0, Run(*engine, &step));
    EXPECT_EQ(step, "Read filenames succeeded");
    std::vector<std::string> names;
    engine->GetFileNames(names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_THAT(names[0], StartsWith("image copy.bin, " + std::to_string(bytes.size()) + ", 20"));

    // The old local file is replaced only by a whole download.
    WriteAll(unit.Local("back.bin"), "old");
    ASSERT_EQ(0, engine->StartReadFile(kHost, "image copy.bin", unit.Local("back.bin").string(), unit.MemMapPort(),
                                       1000));
    EXPECT_EQ(0, Run(*engine, &step));
    EXPECT_EQ(step, "Read file succeeded");
    EXPECT_EQ(ReadAll(unit.Local("back.bin")), bytes);

    ASSERT_EQ(0, engine->StartDeleteFile(kHost, "image copy.bin", unit.MemMapPort(), 1000));
    EXPECT_EQ(0, Run(*engine, &step));
    EXPECT_EQ(step, "Delete file succeeded");
    EXPECT_FALSE(std::filesystem::exists(unit.Ram() / "image copy.bin"));

    ASSERT_EQ(0, engine->StartReadFilenames(kHost, unit.MemMapPort(), 1000));
    EXPECT_EQ(CFileManager::kNoFiles, Run(*engine));
    engine->GetFileNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(engine->GetStatusText(CFileManager::kNoFiles), "No files found");
}

}  // namespace
