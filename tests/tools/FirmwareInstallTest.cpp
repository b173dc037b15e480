#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/OrdinaryUser.h"
#include "tools/FirmwareInstallFixture.h"
#include "tools/engine/CFileManager.h"
#include "tools/engine/FirmwareInstallFiles.h"

namespace {

using namespace transfertest;
namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const char* const kHost = "127.0.0.1";

std::string Binary() { return std::string("one\r\ntwo\n\0\x1A\r\r\n\xFF end", 19); }

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FirmwareInstall : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(unit.Start());
        WriteAll(unit.Ram() / "a.txt", "hello\n");
        WriteAll(unit.Ram() / "b.bin", Binary());
        WriteAll(unit.Ram() / "tmp", "scratch");
        WriteAll(unit.Flash() / "f.cfg", Binary() + "flash");
        WriteAll(unit.Flash() / "TMP", "flash scratch");
    }

    // The room question is asked only when a bridge image could follow the reset.
    void GiveBridgeImage() { WriteAll(unit.ProgramFolder() / "def" / "qb04.bin", FirmwareImage(1100, 'B')); }

    int Install(std::string* step = nullptr, int port = -1) {
        CFileManagerSettings settings = unit.InstallSettings();
        settings.preserveFlashFiles = preserveFlash;
        engine = std::make_unique<CFileManager>(settings);
        const int started = engine->StartInstallFirmware(kHost, unit.Image().string(), 60000,
                                                         port < 0 ? unit.MemMapPort() : port, 500, true);
        if (started != 0) return 1000 + started;
        return RunToEnd(*engine, step);
    }

    void ExpectFilesBack() {
        EXPECT_EQ(ReadAll(unit.Ram() / "a.txt"), "hello\n");
        EXPECT_EQ(ReadAll(unit.Ram() / "b.bin"), Binary());
    }

    // Nothing of the install is left on the computer but its progress history and the copies of
    // "tmp", which never go back to the device.
    std::string OnlyHistoryLeft() {
        std::vector<std::string> left;
        for (const auto& name : Names(unit.UnitFolder())) {
            if (name != "Preserved Files From RAM" && name != "Preserved Files From Flash") {
                left.push_back(name);
                continue;
            }
            for (const auto& copy : Names(unit.UnitFolder() / name)) EXPECT_THAT(copy, ::testing::MatchesRegex("(tmp|TMP)(\\.[0-9]+)?"));
        }
        EXPECT_EQ(left.size(), 1u);
        if (left.empty()) return {};
        EXPECT_THAT(left[0], StartsWith("ProgressHistory_"));
        return ReadAll(unit.UnitFolder() / left[0]);
    }

    // The commands written to the unit's command word (2 resets it to defaults).
    std::vector<std::uint32_t> DeviceCommands() {
        std::vector<std::uint32_t> commands;
        for (const auto& r : unit.device.Log())
            if (r.kind == devsim::RequestKind::Write && r.address == kCommandWord && r.data.size() >= 4)
                commands.push_back((r.data[0] << 24) | (r.data[1] << 16) | (r.data[2] << 8) | r.data[3]);
        return commands;
    }

    RebootingUnit unit;
    std::unique_ptr<CFileManager> engine;
    bool preserveFlash = true;
};

TEST_F(FirmwareInstall, PreservesInstallsRestartsAndRestores) {
    std::string step;
    ASSERT_EQ(Install(&step), 0) << step;
    EXPECT_EQ(step, "Firmware install succeeded");
    EXPECT_EQ(unit.reboot.Restarts(), 1);
    EXPECT_THAT(unit.peer.Commands(), ElementsAre("Read", "Krn fw.bin", "Save"));
    // Flash files went back through RAM and "Save"; "tmp" (any case) is never restored.
    EXPECT_EQ(Names(unit.Flash()), (std::vector<std::string>{"f.cfg"}));
    EXPECT_EQ(ReadAll(unit.Flash() / "f.cfg"), Binary() + "flash");
    ExpectFilesBack();
    EXPECT_FALSE(fs::exists(unit.Ram() / "tmp"));
    EXPECT_FALSE(fs::exists(unit.Ram() / "fw.bin"));
    // The copies put back are gone; the copies of "tmp", which the device no longer has, stay
    // in their folders beside the progress history.
    const auto left = Names(unit.UnitFolder());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_THAT(left[2], StartsWith("ProgressHistory_"));
    EXPECT_EQ(Names(unit.UnitFolder() / "Preserved Files From RAM"), std::vector<std::string>{"tmp"});
    EXPECT_EQ(ReadAll(unit.UnitFolder() / "Preserved Files From RAM" / "tmp"), "scratch");
    EXPECT_EQ(Names(unit.UnitFolder() / "Preserved Files From Flash"), std::vector<std::string>{"TMP"});
    EXPECT_EQ(ReadAll(unit.UnitFolder() / "Preserved Files From Flash" / "TMP"), "flash scratch");
    const std::string history = ReadAll(unit.UnitFolder() / left[2]);
    EXPECT_THAT(history, StartsWith("Installing firmware fw.bin on 127.0.0.1\nCurrent firmware version is "));
    EXPECT_THAT(history, HasSubstr("Current timeout is 500\n"));
    EXPECT_THAT(history, HasSubstr("b.bin copied from RAM"));
    EXPECT_THAT(history, HasSubstr("Install firmware successful. Waiting for reboot - "));
    EXPECT_THAT(history, HasSubstr("Synchronizing device time to PC time"));
    EXPECT_THAT(history, HasSubstr("Flash file f.cfg restored"));
    EXPECT_EQ(fs::status(unit.UnitFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    // The unit came back with its power-up flag set; the reopening cleared it.
    EXPECT_EQ(unit.device.GetQuadlet(kPowerUpFlag), 0u);
}

TEST_F(FirmwareInstall, ALaterInstallKeepsItsCopyOfTmpBesideTheEarlierOne) {
    std::string step;
    ASSERT_EQ(Install(&step), 0) << step;
    WriteAll(unit.Ram() / "tmp", "newer scratch");
    ASSERT_EQ(Install(&step), 0) << step;
    const fs::path copies = unit.UnitFolder() / "Preserved Files From RAM";
    EXPECT_EQ(Names(copies), (std::vector<std::string>{"tmp", "tmp.2"}));
    EXPECT_EQ(ReadAll(copies / "tmp"), "scratch");
    EXPECT_EQ(ReadAll(copies / "tmp.2"), "newer scratch");
    EXPECT_EQ(ReadAll(unit.Ram() / "a.txt"), "hello\n");
    EXPECT_FALSE(fs::exists(unit.Ram() / "tmp"));
}

// How each exit ends: its status (never 1), its final step text, and the device's files.
struct ExitCase {
    const char* name;
    std::function<void(RebootingUnit&)> arrange;
    int status;
    const char* step;  // a part of the final step text
    bool historyWritten;
    bool copiesKept = false;  // the device could not take them back
};

class FirmwareInstallExit : public FirmwareInstall, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(FirmwareInstallExit, EndsWithItsStatusAndTheFilesOnTheDevice) {
    const ExitCase& c = GetParam();
    c.arrange(unit);
    std::string step;
    EXPECT_EQ(Install(&step), c.status) << step;
    EXPECT_THAT(step, HasSubstr(c.step));
    EXPECT_EQ(fs::exists(unit.UnitFolder()), c.historyWritten);
    if (c.copiesKept) {
        EXPECT_THAT(step, HasSubstr(" - preserved files are in " + unit.UnitFolder().string()));
        EXPECT_EQ(ReadAll(unit.UnitFolder() / "Preserved Files From RAM" / "b.bin"), Binary());
        EXPECT_EQ(ReadAll(unit.UnitFolder() / "Preserved Files From Flash" / "f.cfg"), Binary() + "flash");
        return;
    }
    EXPECT_THAT(step, Not(HasSubstr("preserved files are in")));
    ExpectFilesBack();
    if (c.historyWritten) OnlyHistoryLeft();
}

const ExitCase kExits[] = {
    {"RefusedConnection", [](RebootingUnit& u) { u.device.Stop(); }, 4, "", false},
    {"WrongProcessorFamily",
     [](RebootingUnit& u) {
         u.device.SetQuadlet(kUnitType, 146);
         u.device.SetQuadlet(0xF0300018, 0x03000200);
         std::string image = FirmwareImage();
         image[1011] = 7;
         WriteAll(u.Image(), image);
     },
     18, "Checking firmware type versus unit type", false},
    {"NeverRestarts", [](RebootingUnit& u) { u.SetKernelRestarts(false); }, 17,
     "Install firmware successful. Waiting for reboot - ", true},
    {"TimeSyncRefused",
     [](RebootingUnit& u) {
         u.OnComeBack([&u](int) { u.device.SetWriteRcode(0xF0350000, 0xF0350020, devsim::kRcodeUnsupportedArea); });
     },
     2, "Synchronizing device time to PC time failed: 0x", true},
    {"NoReconnection",
     [](RebootingUnit& u) {
         u.OnComeBack([&u](int) { u.device.SetReadRcode(0xF0300004, 0xF0300007, devsim::kRcodeUndefinedError); });
     },
     4, "Could not re-establish communication after firmware install", true, true},
    // Without an uptime word a restart counts once contact was lost and the unit answers again.
    {"NoUptimeWordRestarts",
     [](RebootingUnit& u) { u.device.SetReadRcode(kUptimeWord, kUptimeWord + 3, devsim::kRcodeUnsupportedArea); }, 0,
     "Firmware install succeeded", true},
    {"NoUptimeWordNeverRestarts",
     [](RebootingUnit& u) {
         u.device.SetReadRcode(kUptimeWord, kUptimeWord + 3, devsim::kRcodeUnsupportedArea);
         u.SetKernelRestarts(false);
     },
     17, "Install firmware successful. Waiting for reboot - ", true},
};

INSTANTIATE_TEST_SUITE_P(Exits, FirmwareInstallExit, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareInstall, ACopyLeftByAnEarlierInstallIsKeptAndTheNewOneGoesBesideIt) {
    // An install that ended early left its copy of b.bin: the next one keeps it untouched, puts
    // its own copy beside it and goes on.
    const fs::path ramCopies = unit.UnitFolder() / "Preserved Files From RAM";
    fs::create_directories(ramCopies);
    WriteAll(ramCopies / "b.bin", "older copy");
    std::string step;
    ASSERT_EQ(Install(&step), 0) << step;
    EXPECT_EQ(ReadAll(ramCopies / "b.bin"), "older copy");
    EXPECT_EQ(ReadAll(unit.Ram() / "b.bin"), Binary()) << "the new copy went back to the device";
    // The new copy, put back, left the computer; the copy of tmp stays as always.
    EXPECT_EQ(Names(ramCopies), (std::vector<std::string>{"b.bin", "tmp"}));
}

// Folders of the install that the computer refuses end the install before anything on the
// device changes, with the system's reason in the result the window shows.
TEST_F(FirmwareInstall, FoldersTheComputerRefusesAreNamedWithTheSystemsReason) {
    const std::string localFailure = "Error acting on local file (other than open file). ";
    fs::create_directories(unit.UnitFolder().parent_path());
    WriteAll(unit.UnitFolder(), "a file where the unit folder goes");
    EXPECT_EQ(Install(), CFileManager::kLocalFile);
    EXPECT_EQ(engine->GetStatusText(CFileManager::kLocalFile),
              localFailure + "Could not create folder " + unit.UnitFolder().string() + ": Not a directory");
    EXPECT_TRUE(unit.peer.Commands().empty());
    ExpectFilesBack();
    fs::remove(unit.UnitFolder());

    // A folder of copies its owner may not write to; root is held to the modes too.
    const fs::path ramCopies = unit.UnitFolder() / "Preserved Files From RAM";
    fs::create_directories(ramCopies);
    fs::permissions(ramCopies, fs::perms::owner_read | fs::perms::owner_exec);
    int status = 0;
    {
        testsupport::WithoutCapability heldToModes(CAP_DAC_OVERRIDE);
        status = Install();
    }
    fs::permissions(ramCopies, fs::perms::owner_all);
    EXPECT_EQ(status, CFileManager::kLocalFile);
    EXPECT_THAT(engine->GetStatusText(CFileManager::kLocalFile),
                ::testing::AllOf(StartsWith(localFailure + "Could not copy "),
                                 HasSubstr(" from RAM into " + ramCopies.string() + " (Permission denied)")));
    EXPECT_TRUE(unit.peer.Commands().empty());
    ExpectFilesBack();
    EXPECT_EQ(unit.reboot.Restarts(), 0);
}

TEST_F(FirmwareInstall, RoomForTheImageButNotTheCommandFile) {
    // The image fits, its command file does not; once the bridge runs the unit has room again.
    ASSERT_TRUE(unit.peer.SetQuota(2048 + 5 + 5));
    unit.OnComeBack([this](int restarts) {
        if (restarts == 2) unit.peer.SetQuota(-1);
    });
    WriteAll(unit.ProgramFolder() / "def" / "qb04_bridge.bin", FirmwareImage(1100, 'B'));
    WriteAll(unit.ProgramFolder() / "def" / "qb01_other.bin", FirmwareImage(1100, 'O'));
    unit.device.SetQuadlet(kEnet2Ip, 0x0A000005);
    unit.device.SetQuadlet(0xFFFFF058, 0xFFFFFF00);
    std::string step;
    ASSERT_EQ(Install(&step), 0) << step;
    EXPECT_EQ(unit.questions.load(), 1);
    EXPECT_EQ(unit.reboot.Restarts(), 3);  // reset to defaults, bridge, firmware
    EXPECT_THAT(unit.peer.Commands(), ElementsAre("Read", "Krn fw.bin", "Krn fw.bin", "Save"));
    ExpectFilesBack();
    EXPECT_EQ(ReadAll(unit.Flash() / "f.cfg"), Binary() + "flash");
    // ETHERNET 2 was cleared before the reset and written back at the end.
    std::vector<std::uint32_t> enet2Writes;
    for (const auto& r : unit.device.Log())
        if (r.kind == devsim::RequestKind::Write && r.address == kEnet2Ip && r.data.size() >= 4)
            enet2Writes.push_back((r.data[0] << 24) | (r.data[1] << 16) | (r.data[2] << 8) | r.data[3]);
    EXPECT_THAT(enet2Writes, ElementsAre(0u, 0x0A000005u));
    EXPECT_FALSE(fs::exists(unit.UnitFolder() / "Enet2Settings.txt"));
}

TEST_F(FirmwareInstall, NoToTheRoomQuestionPutsTheFilesBack) {
    ASSERT_TRUE(unit.peer.SetQuota(2048 + 5 + 5));
    GiveBridgeImage();
    unit.question = [](const std::string& text, const std::atomic<bool>&) {
        EXPECT_THAT(text, HasSubstr("Do you wish to continue?"));
        return platform::Answer::No;
    };
    std::string step;
    EXPECT_EQ(Install(&step), 12);
    EXPECT_EQ(step, "Not enough space for command file");
    ExpectFilesBack();
    EXPECT_EQ(unit.reboot.Restarts(), 0);
    EXPECT_FALSE(fs::exists(unit.Ram() / "fw.bin"));
}

TEST_F(FirmwareInstall, AbortEndsAnUnansweredRoomQuestion) {
    ASSERT_TRUE(unit.peer.SetQuota(2048 + 5 + 5));
    GiveBridgeImage();
    std::atomic<bool> asked{false};
    unit.question = [&](const std::string&, const std::atomic<bool>& cancel) {
        asked = true;
        while (!cancel) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return platform::Answer::No;
    };
    engine = std::make_unique<CFileManager>(unit.InstallSettings());
    ASSERT_EQ(engine->StartInstallFirmware(kHost, unit.Image().string(), 60000, unit.MemMapPort(), 500, false), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!asked && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(asked);
    engine->Abort();
    EXPECT_EQ(RunToEnd(*engine, nullptr, std::chrono::seconds(20)), 12);
    // Aborted: it ends at once, the copies stay where the user can find them.
    EXPECT_TRUE(fs::exists(unit.UnitFolder() / "Preserved Files From RAM" / "b.bin"));
}

// Cancelled once the image is on the device: the install still ends at once, and the image does
// not stay taking the device's room.
TEST_F(FirmwareInstall, AnAbortAfterTheUploadDeletesTheImage) {
    unit.SetKernelRestarts(false);
    engine = std::make_unique<CFileManager>(unit.InstallSettings());
    CFileManager* running = engine.get();
    std::atomic<bool> imageThere{false};
    unit.peer.OnCommand([&](const std::string& line) {
        if (line.rfind("Krn ", 0) != 0) return;
        imageThere = fs::exists(unit.Ram() / "fw.bin");
        running->Abort();
    });
    ASSERT_EQ(engine->StartInstallFirmware(kHost, unit.Image().string(), 60000, unit.MemMapPort(), 500, false), 0);
    EXPECT_EQ(RunToEnd(*engine, nullptr, std::chrono::seconds(20)), 12);
    EXPECT_TRUE(imageThere);
    EXPECT_FALSE(fs::exists(unit.Ram() / "fw.bin"));
    EXPECT_EQ(unit.reboot.Restarts(), 0);
}

TEST_F(FirmwareInstall, TheDestructorEndsAnUnansweredRoomQuestion) {
    ASSERT_TRUE(unit.peer.SetQuota(2048 + 5 + 5));
    GiveBridgeImage();
    std::atomic<bool> asked{false};
    unit.question = [&](const std::string&, const std::atomic<bool>& cancel) {
        asked = true;
        while (!cancel) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return platform::Answer::No;
    };
    engine = std::make_unique<CFileManager>(unit.InstallSettings());
    ASSERT_EQ(engine->StartInstallFirmware(kHost, unit.Image().string(), 60000, unit.MemMapPort(), 500, false), 0);
    while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    engine.reset();  // joins
}

// A "Read" that does not end in a completed copy must stop the install before anything is
// uploaded: the new firmware would erase the flash files that were not copied.
struct ReadCase {
    const char* name;
    std::function<bool(devsim::FtpPeer&)> arrange;
    int status;
    const char* step;
    std::vector<std::string> commands = {"Read"};  // what the unit ran
    const char* statusText = nullptr;              // when set: the start of the status text
};

const char* const kNotCopied =
    "Files in Flash could not be preserved: copying them into RAM failed. Firmware not installed.";

std::function<bool(devsim::FtpPeer&)> Answer(devsim::FtpPeer::Response response) {
    return [response](devsim::FtpPeer& p) { return p.SetResponse(response); };
}

class FirmwareInstallReadFails : public FirmwareInstall, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FirmwareInstallReadFails, StopsBeforeTheUploadAndPutsTheFilesBack) {
    ASSERT_TRUE(GetParam().arrange(unit.peer));
    std::string step;
    EXPECT_EQ(Install(&step), GetParam().status);
    EXPECT_EQ(step, GetParam().step);
    EXPECT_EQ(unit.peer.Commands(), GetParam().commands);
    if (GetParam().statusText) {
        EXPECT_THAT(engine->GetStatusText(GetParam().status), StartsWith(GetParam().statusText));
    }
    EXPECT_EQ(unit.reboot.Restarts(), 0);
    EXPECT_EQ(Names(unit.Flash()), (std::vector<std::string>{"TMP", "f.cfg"}));
    EXPECT_EQ(ReadAll(unit.Flash() / "f.cfg"), Binary() + "flash");
    ExpectFilesBack();
    EXPECT_FALSE(fs::exists(unit.Ram() / "fw.bin"));
    const std::string history = OnlyHistoryLeft();
    EXPECT_THAT(history, HasSubstr("Files in Flash could not be preserved"));
    EXPECT_THAT(history, Not(HasSubstr("Transferring firmware file")));
}

INSTANTIATE_TEST_SUITE_P(Read, FirmwareInstallReadFails,
                         ::testing::Values(
                             ReadCase{"Error", Answer(devsim::FtpPeer::Response::Error), 11, kNotCopied},
                             ReadCase{"Empty", Answer(devsim::FtpPeer::Response::Empty), 19, kNotCopied},
                             // 60 s of the engine's clock, passed in milliseconds.
                             ReadCase{"NoAnswer", Answer(devsim::FtpPeer::Response::None), 10, kNotCopied},
                             ReadCase{"CopiesNotListed", [](devsim::FtpPeer& p) { return p.ListingOffAfterResponse(); },
                                      6,
                                      "Files in Flash could not be preserved: their copies in RAM could not be "
                                      "listed. Firmware not installed."},
                             // The command file never arrived: the transfer failed, which is no lack of room.
                             ReadCase{"CommandFileDropped",
                                      [](devsim::FtpPeer& p) { return p.DropUpload("commandfile"); }, 7, kNotCopied,
                                      {}, "FTP transfer failed. The command file did not reach the device ("}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareInstall, AFlashWithoutFilesGoesOn) {
    fs::remove(unit.Flash() / "f.cfg");
    fs::remove(unit.Flash() / "TMP");
    std::string step;
    ASSERT_EQ(Install(&step), 0) << step;
    EXPECT_THAT(OnlyHistoryLeft(), HasSubstr("There are no files stored in Flash"));
    ExpectFilesBack();
}

// An upload that loses its session is no lack of room: no room question, no reset, status 7.
struct LostUploadCase {
    const char* name;
    const char* file;
    bool preserveFlash;  // off: the first command file is the one of "Krn"
    const char* step;
    std::vector<std::string> commands;
};

class FirmwareInstallLostUpload : public FirmwareInstall, public ::testing::WithParamInterface<LostUploadCase> {};

TEST_P(FirmwareInstallLostUpload, EndsWith7AndPutsTheFilesBack) {
    const LostUploadCase& c = GetParam();
    preserveFlash = c.preserveFlash;
    ASSERT_TRUE(unit.peer.DropUpload(c.file));
    std::string step;
    EXPECT_EQ(Install(&step), 7);
    EXPECT_THAT(step, StartsWith(c.step));
    EXPECT_THAT(engine->GetStatusText(7), StartsWith("FTP transfer failed. The "));
    EXPECT_THAT(engine->GetStatusText(7), HasSubstr("did not reach the device"));
    EXPECT_EQ(unit.questions.load(), 0);
    EXPECT_THAT(DeviceCommands(), Not(Contains(2u)));
    EXPECT_EQ(unit.reboot.Restarts(), 0);
    EXPECT_EQ(unit.peer.Commands(), c.commands);
    ExpectFilesBack();
    EXPECT_EQ(ReadAll(unit.Flash() / "f.cfg"), Binary() + "flash");
    EXPECT_FALSE(fs::exists(unit.Ram() / "fw.bin"));
    OnlyHistoryLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Lost, FirmwareInstallLostUpload,
    ::testing::Values(LostUploadCase{"Image", "fw.bin", true,
                                     "Transfer of firmware file fw.bin to the device failed - last error = 0x",
                                     {"Read", "Save"}},
                      LostUploadCase{"KrnCommandFile", "commandfile", false,
                                     "Transfer of command file to the device failed - last error = 0x", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the server's refusal for room (452, 552) asks the room question; any other refusal ends.
// A refusal part-way through the image (the data connection closed while it still comes) is
// decided by the server's answer on the control connection, as one after the whole image.
struct RefusalCase {
    int reply;
    int status;
    const char* step;
    int questions;
    bool midFile = false;
    const char* statusText = nullptr;  // when set: the start of the status text
};

class FirmwareInstallRefusal : public FirmwareInstall, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FirmwareInstallRefusal, OnlyARefusalForRoomAsksTheRoomQuestion) {
    ASSERT_TRUE(unit.peer.SetQuota(100));
    GiveBridgeImage();
    ASSERT_TRUE(unit.peer.SetFullReply(GetParam().reply));
    if (GetParam().midFile) {
        ASSERT_TRUE(unit.peer.SetRefuseMidFile(true));
        WriteAll(unit.Image(), FirmwareImage(16 << 20));  // more than the connections hold
    }
    unit.question = [](const std::string& text, const std::atomic<bool>&) {
        EXPECT_THAT(text, StartsWith("There is not enough space for the firmware file on the device."));
        return platform::Answer::No;
    };
    std::string step;
    EXPECT_EQ(Install(&step), GetParam().status);
    EXPECT_THAT(step, StartsWith(GetParam().step));
    EXPECT_EQ(unit.questions.load(), GetParam().questions);
    if (GetParam().statusText) {
        EXPECT_THAT(engine->GetStatusText(GetParam().status), StartsWith(GetParam().statusText));
    }
    EXPECT_THAT(DeviceCommands(), Not(Contains(2u)));
    ExpectFilesBack();
    EXPECT_FALSE(fs::exists(unit.Ram() / "fw.bin"));
}

INSTANTIATE_TEST_SUITE_P(Refusal, FirmwareInstallRefusal,
                         ::testing::Values(
                             RefusalCase{552, 12, "Not enough space for firmware file", 1},
                             RefusalCase{452, 12, "Not enough space for firmware file", 1},
                             RefusalCase{426, 7, "Transfer of firmware file fw.bin to the device failed", 0},
                             RefusalCase{552, 12, "Not enough space for firmware file", 1, true},
                             RefusalCase{452, 12, "Not enough space for firmware file", 1, true},
                             RefusalCase{451, 7, "Transfer of firmware file fw.bin to the device failed", 0, true,
                                         "FTP transfer failed. The firmware file fw.bin did not reach the device "
                                         "(451 Upload refused; transfer aborted.)."}),
                         [](const auto& info) {
                             return "Reply" + std::to_string(info.param.reply) + (info.param.midFile ? "MidFile" : "");
                         });

struct BridgeCase {
    const char* name;
    std::vector<const char*> bridgeFiles;
    const char* step;
    std::size_t bytes = 1100;
};

class FirmwareInstallBridge : public FirmwareInstall, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(FirmwareInstallBridge, AMissingOrAmbiguousBridgeImageEndsWith20) {
    // No room for the image at all and no usable bridge image: the device is not reset for a
    // procedure that could only fail.
    ASSERT_TRUE(unit.peer.SetQuota(100));
    for (const char* name : GetParam().bridgeFiles) WriteAll(unit.ProgramFolder() / "def" / name, FirmwareImage(GetParam().bytes));
    std::string step;
    EXPECT_EQ(Install(&step), 20);
    EXPECT_THAT(step, HasSubstr(GetParam().step));
    EXPECT_EQ(unit.reboot.Restarts(), 0);
    EXPECT_EQ(unit.questions.load(), 0);
    ExpectFilesBack();
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, FirmwareInstallBridge,
    ::testing::Values(BridgeCase{"None", {"qb01.bin", "qb04.txt"}, "Can't find bridge firmware file"},
                      BridgeCase{"Two", {"qb04_a.bin", "qb04_b.bin"}, "more than one file matches qb04"},
                      BridgeCase{"TooSmall", {"qb04.bin"}, "is not a firmware image", 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// The unit came back with less room than the copies need: the progress history says which file
// could not go back and that restoring failed, never that it succeeded.
TEST_F(FirmwareInstall, AFileThatCannotGoBackIsNotFollowedBySuccess) {
    preserveFlash = false;
    unit.OnComeBack([this](int) { unit.peer.SetQuota(10); });  // a.txt (6 bytes) fits, b.bin does not
    std::string step;
    EXPECT_EQ(Install(&step), 2) << step;
    EXPECT_THAT(step, StartsWith("Could not restore RAM file b.bin"));
    std::string history;
    for (const auto& name : Names(unit.UnitFolder()))
        if (name.rfind("ProgressHistory_", 0) == 0) history = ReadAll(unit.UnitFolder() / name);
    EXPECT_THAT(history, HasSubstr("Could not restore RAM file b.bin\n"));
    EXPECT_THAT(history, HasSubstr("Restoring files to RAM failed\n"));
    EXPECT_THAT(history, Not(HasSubstr("Restoring files to RAM succeeded")));
    EXPECT_EQ(ReadAll(unit.Ram() / "a.txt"), "hello\n");
}

// A second program on the unit took the image while it came and put another (cut) one in its
// place: the install command never goes out, the install ends with 7 naming what happened, and
// the files are put back as after any failed upload.
TEST_F(FirmwareInstall, AnImageChangedOnTheDeviceDuringTheUploadIsNeverInstalled) {
    const std::int64_t sent = static_cast<std::int64_t>(fs::file_size(unit.Image()));
    for (const bool withSize : {true, false}) {
        SCOPED_TRACE(withSize ? "SIZE" : "listing");
        ASSERT_TRUE(unit.peer.SetSize(withSize));
        ASSERT_TRUE(unit.peer.CutUpload("fw.bin", static_cast<std::size_t>(sent / 2)));
        std::string step;
        EXPECT_EQ(Install(&step), 7);
        EXPECT_EQ(step, "The firmware file fw.bin on the device is not the one sent (" + std::to_string(sent / 2) + " of " +
                            std::to_string(sent) + " bytes): another program may be installing on this unit");
        EXPECT_THAT(unit.peer.Commands(), Not(Contains(StartsWith("Krn"))));
        EXPECT_EQ(unit.reboot.Restarts(), 0);
        ExpectFilesBack();
        EXPECT_FALSE(fs::exists(unit.Ram() / "fw.bin"));
    }
}

TEST_F(FirmwareInstall, AnUnreadableBridgeImageEndsWith20BeforeTheQuestion) {
    // Root reads any file: the install runs without the capabilities that let it.
    ASSERT_TRUE(unit.peer.SetQuota(100));
    GiveBridgeImage();
    const fs::path image = unit.ProgramFolder() / "def" / "qb04.bin";
    fs::permissions(image, fs::perms::none);
    std::string step;
    int status = 0;
    {
        testsupport::WithoutCapability override(CAP_DAC_OVERRIDE);
        testsupport::WithoutCapability readSearch(CAP_DAC_READ_SEARCH);
        status = Install(&step);
    }
    fs::permissions(image, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(status, 20);
    EXPECT_EQ(step, "Can't read the bridge firmware file " + image.string() + " (Permission denied)");
    EXPECT_EQ(unit.reboot.Restarts(), 0);
    EXPECT_EQ(unit.questions.load(), 0);
    ExpectFilesBack();
}

TEST_F(FirmwareInstall, ReachedThroughEthernet2LeavesItAlone) {
    ASSERT_TRUE(unit.peer.SetQuota(2048 + 5 + 5));
    unit.OnComeBack([this](int restarts) {
        if (restarts == 2) unit.peer.SetQuota(-1);
    });
    WriteAll(unit.ProgramFolder() / "def" / "qb04.bin", FirmwareImage(1100, 'B'));
    unit.device.SetQuadlet(kEnet2Ip, 0x7F000001);  // 127.0.0.1, the address used
    std::string step;
    ASSERT_EQ(Install(&step), 0) << step;
    for (const auto& r : unit.device.Log())
        EXPECT_FALSE(r.kind == devsim::RequestKind::Write && r.address == kEnet2Ip);
    EXPECT_FALSE(fs::exists(unit.UnitFolder() / "Enet2Settings.txt"));
}

TEST_F(FirmwareInstall, StartRefusesImagesOfImpossibleSize) {
    engine = std::make_unique<CFileManager>(unit.InstallSettings());
    WriteAll(unit.Image(), FirmwareImage(1015));
    EXPECT_EQ(engine->StartInstallFirmware(kHost, unit.Image().string(), 60000, unit.MemMapPort(), 500, false), 13);
    fs::resize_file(unit.Image(), CFileManager::kMaximumImageBytes + 1);
    EXPECT_EQ(engine->StartInstallFirmware(kHost, unit.Image().string(), 60000, unit.MemMapPort(), 500, false), 13);
}

TEST(FirmwareInstallFiles, UnitFolderNamesAndDeviceFileNames) {
    EXPECT_EQ(UnitFolderName("10.0.0.5"), "10.0.0.5");
    EXPECT_EQ(UnitFolderName("fe80::1%eth0"), "fe80::1_eth0");
    EXPECT_EQ(UnitFolderName("../etc/x"), ".._etc_x");
    EXPECT_EQ(UnitFolderName(".."), "");
    EXPECT_EQ(UnitFolderName("."), "");
    EXPECT_EQ(UnitFolderName(""), "");
    for (const char* bad : {"../x", "a/b", "a\\b", "x\ny", "..", ".", ""}) EXPECT_FALSE(IsSafeDeviceFileName(bad)) << bad;
    EXPECT_FALSE(IsSafeDeviceFileName(std::string("a\0b", 3)));
    for (const char* good : {"a.txt", "..x", "tmp", "name with space"}) EXPECT_TRUE(IsSafeDeviceFileName(good)) << good;
}

TEST(FirmwareInstallFiles, CopiesAreMadeNewAndVerified) {
    testsupport::ScratchFolder scratch;
    const fs::path source = scratch.Path() / "source";
    WriteAll(source, "12345");
    std::string why;
    EXPECT_TRUE(CreateExclusiveCopy(scratch.Str(), "copy", source.string(), 5, why)) << why;
    EXPECT_FALSE(CreateExclusiveCopy(scratch.Str(), "copy", source.string(), 5, why));  // never overwritten
    EXPECT_FALSE(CreateExclusiveCopy(scratch.Str(), "short", source.string(), 6, why));  // unverified
    EXPECT_FALSE(fs::exists(scratch.Path() / "short"));
    fs::create_symlink(source, scratch.Path() / "link");
    EXPECT_FALSE(CreateExclusiveCopy(scratch.Str(), "link", source.string(), 5, why));
    EXPECT_FALSE(CreateExclusiveCopy(scratch.Str(), "../escape", source.string(), 5, why));
    EXPECT_EQ(ReadAll(source), "12345");
}

}  // namespace
