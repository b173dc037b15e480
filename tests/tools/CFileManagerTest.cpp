/*
 * Each test starts one CFileManager operation with a Start call and then polls it until it leaves
 * kBusy, using RunToEnd or its own GetStatus loop, and checks the final status, step text, status
 * text and files against a SimulatedUnit. That unit pairs a register model (device) with an FTP
 * peer (peer) and has local, RAM and flash folders. The peer or device is set up before the Start
 * call, because the engine's worker acts on that setup while it runs. Table-driven tests build a
 * fresh unit for each case. Tests that reuse the fixture's unit see the files and commands their
 * earlier steps left behind.
 */
#include "tools/engine/CFileManager.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/UnansweredFifo.h"
#include "tools/FileTransferFixture.h"
#include "tools/engine/ConfigurationImage.h"
#include "tools/engine/TlvMacToIpMapFile.h"
#include "tools/engine/TlvSerialFirmwareTransfer.h"

namespace {

using namespace transfertest;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using Response = devsim::FtpPeer::Response;

// Every operation addresses the local machine; which simulated unit it reaches is chosen only by
// the port from MemMapPort.
const char* const kHost = "127.0.0.1";

// Bytes a text-mode transfer would change.
std::string BinaryBytes() {
    // The header is 19 bytes and the control bytes add 6, so with the loop below BinaryBytes is
    // 70025 bytes long, which is the size the listing check later expects.
    std::string bytes = "line one\r\nline two\n";
    // The length 6 is given explicitly because the literal holds a NUL, and construction from a
    // plain C string would stop at that NUL.
    bytes += std::string("\0\x1A\r\r\n\xFF", 6);
    // Because 7 is odd, i * 7 taken modulo 256 reaches every byte value in each run of 256 i, so
    // every byte value appears in the file.
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
    return bytes;
}

// SetUp asserts that the unit started, so a unit that cannot start ends the test before any engine
// is built.
class FileTransfer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(unit.Start()); }

    // Forwards to RunToEnd, which returns the status the operation ends with and, when step is
    // given, fills it with the last step text.
    int Run(CFileManager& engine, std::string* step = nullptr) { return RunToEnd(engine, step); }

    SimulatedUnit unit;
};

TEST_F(FileTransfer, BinaryFileGoesUpIsListedComesBackAndIsDeleted) {
    const std::string bytes = BinaryBytes();
    WriteAll(unit.Local("image.bin"), bytes);
    // The folder makes the later listing contain an entry that must be skipped; the check that
    // exactly one name comes back relies on it.
    std::filesystem::create_directories(unit.Ram() / "logs");  // a folder is never listed
    auto engine = unit.Engine();
    std::string step;
    // The flag is set and the log is emptied before the session, so the scan below can only find a
    // write made by this upload.
    unit.device.SetQuadlet(kPowerUpFlag, 1);
    unit.device.ClearLog();

    ASSERT_EQ(0, engine->StartWriteFile(kHost, unit.Local("image.bin").string(), "image copy.bin", unit.MemMapPort(),
                                        1000, false, false));
    EXPECT_EQ(0, Run(*engine, &step));
    EXPECT_EQ(step, "Write file succeeded");
    EXPECT_EQ(ReadAll(unit.Ram() / "image copy.bin"), bytes);
    // Opening the session cleared the unit's power-up flag.
    bool cleared = false;
    // Looks for a write to kCommandWord whose data is exactly the four bytes 0,0,0,1; any other
    // request leaves cleared unchanged.
    for (const auto& request : unit.device.Log()) {
        cleared = cleared || (request.kind == devsim::RequestKind::Write && request.address == kCommandWord &&
                              request.data == std::vector<std::uint8_t>{0, 0, 0, 1});
    }
    EXPECT_TRUE(cleared);

    ASSERT_EQ(0, engine->StartReadFilenames(kHost, unit.MemMapPort(), 1000));
    EXPECT_EQ(0, Run(*engine, &step));
    EXPECT_EQ(step, "Read filenames succeeded");
    std::vector<std::string> names;
    engine->GetFileNames(names);
    ASSERT_EQ(names.size(), 1u);
    // A listing entry reads name, byte size, then a field; for BinaryBytes the size is 70025, and
    // only the start of that last field is checked.
    EXPECT_THAT(names[0], StartsWith("image copy.bin, " + std::to_string(bytes.size()) + ", 20"));

    // The old local file is replaced only by a whole download, and keeps its mode.
    WriteAll(unit.Local("back.bin"), "old");
    // The mode is set before the download so that the check after it shows the replaced file kept
    // 0644 instead of taking a new mode.
    std::filesystem::permissions(unit.Local("back.bin"), std::filesystem::perms(0644));
    ASSERT_EQ(0, engine->StartReadFile(kHost, "image copy.bin", unit.Local("back.bin").string(), unit.MemMapPort(),
                                       1000));
    EXPECT_EQ(0, Run(*engine, &step));
    EXPECT_EQ(step, "Read file succeeded");
    EXPECT_EQ(ReadAll(unit.Local("back.bin")), bytes);
    EXPECT_EQ(std::filesystem::status(unit.Local("back.bin")).permissions(), std::filesystem::perms(0644));

    ASSERT_EQ(0, engine->StartDeleteFile(kHost, "image copy.bin", unit.MemMapPort(), 1000));
    EXPECT_EQ(0, Run(*engine, &step));
    EXPECT_EQ(step, "Delete file succeeded");
    EXPECT_FALSE(std::filesystem::exists(unit.Ram() / "image copy.bin"));

    ASSERT_EQ(0, engine->StartReadFilenames(kHost, unit.MemMapPort(), 1000));
    // An empty listing ends with kNoFiles, not 0. The names vector still holds the earlier
    // listing, so the empty check proves GetFileNames replaced its contents.
    EXPECT_EQ(CFileManager::kNoFiles, Run(*engine));
    engine->GetFileNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(engine->GetStatusText(CFileManager::kNoFiles), "No files found");
}

// --- failures --------------------------------------------------------------------------------

struct FailureCase {
    // Shows up in SCOPED_TRACE, so a failing expectation names its case.
    const char* name;
    // May be null; the loop only calls it when set, after the default files are written, so a case
    // can remove or change them.
    std::function<void(SimulatedUnit&)> arrange;
    // Must return 0: in every case the failure shows only in the status the run ends with, never
    // at start.
    std::function<int(CFileManager&, SimulatedUnit&)> start;
    int status;
    // Compared with StartsWith, because some texts end with a reason from the system or the
    // server.
    const char* statusText = nullptr;  // when set: the status text
};

// A server that refuses an upload part-way closes the data connection while the file still
// comes and answers on the control connection: its answer decides. The file is larger than what
// the connections can hold before the server stops reading.
std::function<void(SimulatedUnit&)> RefusedMidFile(int reply) {
    // reply is captured by value, so each case's closure keeps its own reply code after
    // RefusedMidFile returns.
    return [reply](SimulatedUnit& u) {
        u.peer.SetQuota(1000);
        u.peer.SetFullReply(reply);
        u.peer.SetRefuseMidFile(true);
        // 16 << 20 is 16777216 bytes, far above the 1000-byte quota, so the refusal arrives while
        // most of the file is still to be sent.
        WriteAll(u.Local("up.bin"), std::string(16 << 20, 'u'));
    };
}

TEST_F(FileTransfer, FailuresEndWithTheirStatus) {
    // Shared by every case that uploads the local up.bin, which the loop writes as BinaryBytes
    // before the case's arrange runs.
    const auto write = [](CFileManager& e, SimulatedUnit& u) {
        return e.StartWriteFile(kHost, u.Local("up.bin").string(), "up.bin", u.MemMapPort(), 1000, false, false);
    };
    const std::vector<FailureCase> cases = {
        {"wrong login", [](SimulatedUnit& u) { u.peer.SetLogin("someone", "else"); }, write,
         CFileManager::kSessionFailed},
        {"login area unreadable",
         [](SimulatedUnit& u) { u.device.SetReadRcode(kLoginUser, kLoginPassword + 63, devsim::kRcodeUndefinedCommand); },
         write, CFileManager::kConnectTimeout},
        {"listing refused", [](SimulatedUnit& u) { u.peer.SetListing(false); },
         [](CFileManager& e, SimulatedUnit& u) { return e.StartReadFilenames(kHost, u.MemMapPort(), 1000); },
         CFileManager::kFtpFailure},
        {"device full", [](SimulatedUnit& u) { u.peer.SetQuota(1000); }, write, CFileManager::kUploadFailed},
        {"device full, refused mid-file", RefusedMidFile(552), write, CFileManager::kUploadFailed},
        {"refused mid-file for another reason", RefusedMidFile(451), write, CFileManager::kUploadFailed,
         "FTP transfer failed. The file did not reach the device (451 Upload refused; transfer aborted.)."},
        // The file is all in the network's buffers when the server refuses: libcurl reads the
        // answer itself, and the server's words still stand in the text.
        {"refused at the end of the file for another reason",
         [](SimulatedUnit& u) {
             // With only the quota and the reply set, the refusal comes after the 70025-byte
             // BinaryBytes upload has been sent, not part-way through it.
             u.peer.SetQuota(1000);
             u.peer.SetFullReply(451);
         },
         write, CFileManager::kUploadFailed,
         "FTP transfer failed. The file did not reach the device (451 Upload refused; transfer aborted.)."},
        {"no such remote file", nullptr,
         [](CFileManager& e, SimulatedUnit& u) {
             // kept.bin already holds "old"; the check after the run shows a failed download
             // leaves it untouched.
             return e.StartReadFile(kHost, "absent.bin", u.Local("kept.bin").string(), u.MemMapPort(), 1000);
         },
         CFileManager::kDownloadFailed},
        {"delete of a missing file", nullptr,
         [](CFileManager& e, SimulatedUnit& u) { return e.StartDeleteFile(kHost, "absent.bin", u.MemMapPort(), 1000); },
         CFileManager::kDeleteFailed},
        {"no local source",
         [](SimulatedUnit& u) { std::filesystem::remove(u.Local("up.bin")); }, write, CFileManager::kLocalOpen,
         "Could not open local file. Cannot read "},
        // The system's reason is part of the status text.
        {"no local target folder", nullptr,
         [](CFileManager& e, SimulatedUnit& u) {
             // The folder "none" is never created, so the local target cannot be opened; the
             // expected text continues with the system's reason.
             return e.StartReadFile(kHost, "there.bin", u.Local("none/there.bin").string(), u.MemMapPort(), 1000);
         },
         CFileManager::kLocalOpen, "Could not open local file. Cannot create a file in the folder of "},
        // Refused before anything is fetched, as a folder to read from is.
        {"local target is a folder", [](SimulatedUnit& u) { std::filesystem::create_directories(u.Local("dir")); },
         [](CFileManager& e, SimulatedUnit& u) {
             // The target path is a folder made by arrange; the expected text begins "Cannot
             // write", unlike the missing-folder case.
             return e.StartReadFile(kHost, "there.bin", u.Local("dir").string(), u.MemMapPort(), 1000);
         },
         CFileManager::kLocalOpen, "Could not open local file. Cannot write "},
    };
    // Each case builds its own unit, so a quota, a login or a refusal set by one case never
    // reaches the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedUnit fresh;
        ASSERT_TRUE(fresh.Start());
        // Every case gets the same three files: an upload source, a local file that reads must not
        // damage, and a remote file to download.
        WriteAll(fresh.Local("up.bin"), BinaryBytes());
        WriteAll(fresh.Local("kept.bin"), "old");
        WriteAll(fresh.Ram() / "there.bin", "remote");
        if (c.arrange) c.arrange(fresh);
        auto engine = fresh.Engine();
        // The start is expected to be accepted, so every failure in the table is detected by the
        // worker, not by the Start call.
        ASSERT_EQ(0, c.start(*engine, fresh));
        EXPECT_EQ(c.status, RunToEnd(*engine));
        // Checked for every case; for cases that never touch kept.bin it holds trivially, and for
        // read failures it shows the old file was kept.
        EXPECT_EQ(ReadAll(fresh.Local("kept.bin")), "old");  // a failed read leaves the old file whole
        // An upload failure still leaves the name on the device with zero bytes, whether the
        // refusal came mid-file or at the end.
        if (c.status == CFileManager::kUploadFailed) {
            // The device keeps the name with nothing in it.
            EXPECT_EQ(std::filesystem::file_size(fresh.Ram() / "up.bin"), 0u);
            // The default text about file space is expected only when the case gives no text of
            // its own.
            if (!c.statusText) {
                EXPECT_EQ(engine->GetStatusText(c.status), "FTP transfer failed. Probable cause - not enough file space");
            }
        }
        if (c.statusText) {
            EXPECT_THAT(engine->GetStatusText(c.status), StartsWith(c.statusText));
        }
    }
}

TEST_F(FileTransfer, StartsRefuseWhatCannotRun) {
    // These local files exist, so the 13 returned for them comes from their names. The 14 returned
    // further down is for paths that do not exist.
    WriteAll(unit.Local("fw.KVO"), "x");
    WriteAll(unit.Local("a,b.kvo"), "x");
    WriteAll(unit.Local("io.BIN"), "x");
    auto engine = unit.Engine();
    const int port = unit.MemMapPort();
    const std::string local = unit.Local("fw.KVO").string();
    EXPECT_EQ(13, engine->StartInstallModuleFirmware(kHost, local, 1, port, 1000));
    EXPECT_EQ(13, engine->StartInstallModuleFirmware(kHost, unit.Local("a,b.kvo").string(), 1, port, 1000));
    EXPECT_EQ(13, engine->StartInstallIoCoprocessorFirmware(kHost, unit.Local("io.BIN").string(), port, 1000));
    // Remote names are checked at start too: a line feed, a carriage return, an embedded NUL or an
    // empty name each return 13.
    EXPECT_EQ(13, engine->StartReadFile(kHost, "a\nDELE b", local, port, 1000));
    EXPECT_EQ(13, engine->StartWriteFile(kHost, local, "a\rb", port, 1000, false, false));
    EXPECT_EQ(13, engine->StartDeleteFile(kHost, std::string("x\0y", 3), port, 1000));
    EXPECT_EQ(13, engine->StartDeleteFile(kHost, "", port, 1000));
    EXPECT_EQ(14, engine->StartInstallFirmware(kHost, unit.Local("absent.img").string(), 60000, port, 1000, false));
    EXPECT_EQ(14, engine->StartInstallModuleFirmware(kHost, unit.Local("absent.kvo").string(), 1, port, 1000));
    EXPECT_EQ(14, engine->StartInstallIoCoprocessorFirmware(kHost, unit.Local("absent.bin").string(), port, 1000));
    EXPECT_EQ(CFileManager::kBusy, engine->GetStatus());  // nothing was started

    // A second start while one runs changes nothing.
    unit.peer.SetResponse(Response::Late, 700);
    ASSERT_EQ(0, engine->StartSaveToFlash(kHost, port, 1000));
    EXPECT_EQ(1, engine->StartClearFlash(kHost, port, 1000));
    EXPECT_EQ(0, RunToEnd(*engine));
    EXPECT_EQ(unit.peer.Commands(), std::vector<std::string>{"Save"});

    // An engine without its worker.
    CFileManagerSettings broken = unit.Settings();
    // A parent folder that does not exist leaves the engine in status 3, which both GetStatus and
    // a later start return.
    broken.temporaryParent = unit.Local("no/such/folder").string();
    CFileManager dead(broken);
    EXPECT_EQ(3, dead.GetStatus());
    EXPECT_EQ(3, dead.StartReadFilenames(kHost, port, 1000));
    EXPECT_EQ(dead.GetStatusText(3), "Object failed to initialize");
}

// --- command files ------------------------------------------------------------------------------

struct CommandCase {
    const char* name;
    // Starts the case's operation on the shared engine; each start must return 0.
    std::function<int(CFileManager&, SimulatedUnit&)> start;
    // The exact command text the peer must record last, for example the module line "ModKrn m
    // 4.kvo, 3" carries the file name, a comma and the slot number.
    std::string command;
    // The step text the run must end with.
    std::string success;
};

// One engine and one unit run the cases in order, so the peer's command list grows by exactly one
// entry per case.
TEST_F(FileTransfer, EachCommandOperationRunsItsCommand) {
    const std::vector<CommandCase> cases = {
        {"save", [](CFileManager& e, SimulatedUnit& u) { return e.StartSaveToFlash(kHost, u.MemMapPort(), 1000); },
         "Save", "Save to Flash succeeded"},
        {"clear", [](CFileManager& e, SimulatedUnit& u) { return e.StartClearFlash(kHost, u.MemMapPort(), 1000); },
         "Clr", "Clear Flash succeeded"},
        {"read", [](CFileManager& e, SimulatedUnit& u) { return e.StartReadFromFlash(kHost, u.MemMapPort(), 1000); },
         "Read", "Read from Flash succeeded"},
        {"module",
         [](CFileManager& e, SimulatedUnit& u) {
             return e.StartInstallModuleFirmware(kHost, u.Local("m 4.kvo").string(), 3, u.MemMapPort(), 1000);
         },
         "ModKrn m 4.kvo, 3", "Module firmware install succeeded"},
        {"coprocessor",
         [](CFileManager& e, SimulatedUnit& u) {
             return e.StartInstallIoCoprocessorFirmware(kHost, u.Local("io.bin").string(), u.MemMapPort(), 1000);
         },
         "IoKrn io.bin", "I/O Coprocessor firmware install succeeded"},
    };
    // The space in the name shows that it is passed through unchanged into the command line.
    WriteAll(unit.Local("m 4.kvo"), BinaryBytes());
    WriteAll(unit.Local("io.bin"), "coprocessor");
    auto engine = unit.Engine();
    std::size_t ran = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Before each case, config.txt in RAM is rewritten with the case name, so the Save case
        // leaves "save" in flash for the check below.
        WriteAll(unit.Ram() / "config.txt", c.name);
        ASSERT_EQ(0, c.start(*engine, unit));
        std::string step;
        EXPECT_EQ(0, RunToEnd(*engine, &step));
        EXPECT_EQ(step, c.success);
        ASSERT_EQ(unit.peer.Commands().size(), ++ran);
        EXPECT_EQ(unit.peer.Commands().back(), c.command);
        // Each successful command leaves this exact detail text from its response file.
        EXPECT_EQ(engine->GetErrorDetail(), "Result: Command completed");
        // No image is left on the unit, and the response was taken away.
        EXPECT_FALSE(std::filesystem::exists(unit.Ram() / "m 4.kvo"));
        EXPECT_FALSE(std::filesystem::exists(unit.Ram() / "io.bin"));
        EXPECT_FALSE(std::filesystem::exists(unit.Ram() / "commandfileresponse"));
        if (c.command == "Save") {
            EXPECT_EQ(ReadAll(unit.Flash() / "config.txt"), "save");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(unit.Flash() / "config.txt"));  // cleared, then read back
    // RAM holds the name written before the last case, which no later step overwrites.
    EXPECT_EQ(ReadAll(unit.Ram() / "config.txt"), "coprocessor");
}

// A module image the device refuses is named in the failure as the install names it.
TEST_F(FileTransfer, RefusedModuleImagesAreNamedAsTheirInstallNamesThem) {
    // A local struct is enough because the cases are only iterated here.
    const struct {
        const char* name;
        std::function<int(CFileManager&, SimulatedUnit&)> start;
        const char* image;
    } cases[] = {
        {"module",
         [](CFileManager& e, SimulatedUnit& u) {
             return e.StartInstallModuleFirmware(kHost, u.Local("m.kvo").string(), 3, u.MemMapPort(), 1000);
         },
         "module firmware file"},
        {"coprocessor",
         [](CFileManager& e, SimulatedUnit& u) {
             return e.StartInstallIoCoprocessorFirmware(kHost, u.Local("io.bin").string(), u.MemMapPort(), 1000);
         },
         "I/O Coprocessor firmware file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedUnit fresh;
        ASSERT_TRUE(fresh.Start());
        WriteAll(fresh.Local("m.kvo"), BinaryBytes());
        WriteAll(fresh.Local("io.bin"), BinaryBytes());
        // The quota with a 451 reply and no mid-file refusal makes the upload fail after the image
        // is sent. The status text names the image the way each install describes it.
        fresh.peer.SetQuota(1000);
        fresh.peer.SetFullReply(451);
        auto engine = fresh.Engine();
        ASSERT_EQ(0, c.start(*engine, fresh));
        EXPECT_EQ(CFileManager::kUploadFailed, RunToEnd(*engine));
        EXPECT_EQ(engine->GetStatusText(CFileManager::kUploadFailed),
                  std::string("FTP transfer failed. The ") + c.image +
                      " did not reach the device (451 Upload refused; transfer aborted.).");
        // No command is recorded when the image failed to arrive.
        EXPECT_TRUE(fresh.peer.Commands().empty());
    }
}

struct ResponseCase {
    const char* name;
    Response response;
    bool module;  // the module install has no reboot allowance; saving to flash has
    // The status the run must end with. The numeric values are checked as they stand; status 25
    // and status 6 also get their step texts checked below.
    int status;
    // Expected GetErrorDetail text; it stays empty when no usable response was read.
    std::string detail;
};

TEST_F(FileTransfer, ResponseFilesDecideTheOutcome) {
    // Shared by both error cases, so a CR LF line ending must yield the same detail as a plain
    // one.
    const std::string error = "Result: Error 23 - flash write failed";
    const std::vector<ResponseCase> cases = {
        {"completed", Response::Completed, false, 0, "Result: Command completed"},
        {"error then completed", Response::ErrorCompleted, false, 0, "Result: Command completed"},
        {"error", Response::Error, false, 11, error},
        {"error with CR LF", Response::ErrorCrLf, true, 11, error},
        {"empty", Response::Empty, false, 19, ""},
        {"too long to be a response", Response::Huge, true, 8, ""},
        {"none", Response::None, false, 10, ""},
        {"lost listing, reboot allowed", Response::Drop, false, 25, ""},
        {"lost listing, no reboot allowance", Response::Drop, true, 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedUnit fresh;
        ASSERT_TRUE(fresh.Start());
        WriteAll(fresh.Local("fw.kvo"), "module image");
        ASSERT_TRUE(fresh.peer.SetResponse(c.response));
        // Each case gets a new clock along with its new unit, so one case's waiting does not shift
        // the next case's time.
        FastClock clock;
        auto engine = fresh.Engine(&clock);
        // module selects a module install into slot 2 of fw.kvo; otherwise a Save to flash runs,
        // so both paths read the same response kinds.
        ASSERT_EQ(0, c.module ? engine->StartInstallModuleFirmware(kHost, fresh.Local("fw.kvo").string(), 2,
                                                                    fresh.MemMapPort(), 1000)
                              : engine->StartSaveToFlash(kHost, fresh.MemMapPort(), 1000));
        std::string step;
        EXPECT_EQ(c.status, RunToEnd(*engine, &step));
        EXPECT_EQ(engine->GetErrorDetail(), c.detail);
        // For 25 the step text records that the listing failed and that the command is reported as
        // sent but not confirmed.
        if (c.status == 25) {
            EXPECT_EQ(step, "GetFilenames call failed with FM_SC_FTP_FAIL. Assume brain is rebooting, so return "
                            "FM_SC_NOT_CONFIRMED.");
            EXPECT_EQ(engine->GetStatusText(25), "Command sent, but not confirmed - the device may be restarting");
        }
        if (c.status == 6) {
            EXPECT_EQ(step, "GetFilenames call failed with error 6. Not returning FM_SC_SUCCESS, returning 6.");
        }
    }
}

struct EmptyCommandCase {
    const char* name;
    // Whether the MLSD listing reports file sizes.
    bool listingSizes;
    // Whether the peer answers the SIZE command.
    bool sizeCommand;
    int status;
};

TEST_F(FileTransfer, EmptyCommandFileMeansNoRoomOnlyWhenItsSizeIsKnown) {
    // A truncated command file counts as no room (kUploadFailed) only when its zero size is known
    // from the listing or from SIZE. When neither tells the size, the run ends as kNoResponse.
    const std::vector<EmptyCommandCase> cases = {
        {"listing says 0", true, true, CFileManager::kUploadFailed},
        {"SIZE says 0", false, true, CFileManager::kUploadFailed},
        {"size unknown", false, false, CFileManager::kNoResponse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedUnit fresh;
        ASSERT_TRUE(fresh.Start());
        ASSERT_TRUE(fresh.peer.SetResponse(Response::Truncate));
        ASSERT_TRUE(fresh.peer.SetMlsdSizes(c.listingSizes));
        ASSERT_TRUE(fresh.peer.SetSize(c.sizeCommand));
        FastClock clock;
        auto engine = fresh.Engine(&clock);
        ASSERT_EQ(0, engine->StartClearFlash(kHost, fresh.MemMapPort(), 1000));
        EXPECT_EQ(c.status, RunToEnd(*engine));
    }
}

TEST_F(FileTransfer, TwoEnginesAtOnceEachReachTheirOwnUnit) {
    SimulatedUnit other;
    // The second unit uses a login different from the fixture unit's.
    ASSERT_TRUE(other.Start("second", "pw2"));
    // The late responses, 300 and 200, keep both operations running at the same time before either
    // is run to its end.
    unit.peer.SetResponse(Response::Late, 300);
    other.peer.SetResponse(Response::Late, 200);
    WriteAll(unit.Ram() / "a.txt", "a");
    WriteAll(other.Flash() / "b.txt", "b");
    auto saving = unit.Engine();
    auto clearing = other.Engine();
    ASSERT_EQ(0, saving->StartSaveToFlash(kHost, unit.MemMapPort(), 1000));
    ASSERT_EQ(0, clearing->StartClearFlash(kHost, other.MemMapPort(), 1000));
    EXPECT_EQ(0, RunToEnd(*saving));
    EXPECT_EQ(0, RunToEnd(*clearing));
    EXPECT_EQ(unit.peer.Commands(), std::vector<std::string>{"Save"});
    EXPECT_EQ(other.peer.Commands(), std::vector<std::string>{"Clr"});
    EXPECT_EQ(ReadAll(unit.Flash() / "a.txt"), "a");
    EXPECT_FALSE(std::filesystem::exists(other.Flash() / "b.txt"));
    // Each engine has its own temporary folder, so concurrent operations do not share local
    // scratch files.
    EXPECT_NE(saving->TemporaryFolder(), clearing->TemporaryFolder());
}

// --- login, log, modes ------------------------------------------------------------------------------

TEST_F(FileTransfer, UnitWithoutLoginAreaGetsTheFallbackLoginWhichIsNeverWritten) {
    // The login area read fails with kRcodeUnsupportedArea, which leads to the fallback login. The
    // failure table's kRcodeUndefinedCommand on the same range instead ends in kConnectTimeout.
    unit.device.SetReadRcode(kLoginUser, kLoginPassword + 63, devsim::kRcodeUnsupportedArea);
    // The peer accepts only the fallback credentials, so success shows they were the ones used.
    ASSERT_TRUE(unit.peer.SetLogin("maint", "fallback-pw"));
    CFileManagerSettings settings = unit.Settings();
    settings.fallbackLogin.user = "maint";
    settings.fallbackLogin.password = "fallback-pw";
    CFileManager engine(settings);
    const std::string log = unit.Local("progress.log").string();
    engine.SetLogPath(log);
    WriteAll(unit.Local("up.bin"), "data");

    // The first flag saves to flash after the write, which is why the file is then checked in
    // Flash rather than in Ram.
    ASSERT_EQ(0, engine.StartWriteFile(kHost, unit.Local("up.bin").string(), "up.bin", unit.MemMapPort(), 1000,
                                       true, false));
    std::vector<std::string> seen;
    std::string step;
    int status = CFileManager::kBusy;
    // Polls with its own loop instead of RunToEnd so that each distinct step text shown while busy
    // is recorded, then the final one is added.
    while ((status = engine.GetStatus(&step)) == CFileManager::kBusy) {
        if (seen.empty() || seen.back() != step) seen.push_back(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    seen.push_back(step);
    EXPECT_EQ(0, status);
    EXPECT_EQ(ReadAll(unit.Flash() / "up.bin"), "data");

    const std::string written = ReadAll(log);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = written.find('\n', start)) != std::string::npos; start = end + 1) {
        // The prefix "hh:mm:ss:mmm  " is 12 characters plus two spaces, 14 in all, so each line is
        // compared without its time.
        lines.push_back(written.substr(start + 14, end - start - 14));  // after "hh:mm:ss:mmm  "
    }
    EXPECT_THAT(lines, AllOf(Contains("Opening FTP session"), Contains("Saving files to Flash"),
                             Contains("Write file succeeded")));
    // No two consecutive log lines are equal, so a step repeated while polling is written only
    // once.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i], lines[i - 1]);
    for (const auto& text : seen) {
        // Neither the fallback user nor its password appear in any step text or in the log file.
        EXPECT_THAT(text, AllOf(Not(HasSubstr("maint")), Not(HasSubstr("fallback-pw"))));
    }
    EXPECT_THAT(written, AllOf(Not(HasSubstr("maint")), Not(HasSubstr("fallback-pw"))));
    // The operation shows nothing through the unit's ui.
    EXPECT_TRUE(unit.ui.Shown().empty());
}

struct ModeCase {
    const char* name;
    // Whether the peer supports MLSD; when it does not, the listing must come from LIST.
    bool mlsd;
    bool active;
};

TEST_F(FileTransfer, ListingFallsBackToListAndActiveModeWorks) {
    const std::vector<ModeCase> cases = {
        {"MLSD, passive", true, false},
        {"LIST, passive", false, false},
        {"LIST, active", false, true},
        {"MLSD, active", true, true},
    };
    // Five bytes, so the listing size field must read 5. The folder beside it must not be listed
    // in any mode.
    WriteAll(unit.Ram() / "one.txt", "12345");
    std::filesystem::create_directories(unit.Ram() / "folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(unit.peer.SetMlsd(c.mlsd));
        CFileManagerSettings settings = unit.Settings();
        settings.ftpActive = c.active;
        // Each case builds its own engine from settings, so the active flag applies from the start
        // of the session.
        CFileManager engine(settings);
        ASSERT_EQ(0, engine.StartReadFilenames(kHost, unit.MemMapPort(), 1000));
        EXPECT_EQ(0, RunToEnd(engine));
        std::vector<std::string> names;
        engine.GetFileNames(names);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_THAT(names[0], StartsWith("one.txt, 5, "));
        ASSERT_EQ(0, engine.StartReadFile(kHost, "one.txt", unit.Local("one.txt").string(), unit.MemMapPort(), 1000));
        EXPECT_EQ(0, RunToEnd(engine));
        EXPECT_EQ(ReadAll(unit.Local("one.txt")), "12345");
    }
}

// --- writing with save and restart ------------------------------------------------------------------

TEST_F(FileTransfer, WriteFileSavesAndRestartsTheUnit) {
    WriteAll(unit.Local("up.bin"), "data");
    FastClock clock;
    auto engine = unit.Engine(&clock);
    ASSERT_EQ(0, engine->StartWriteFile(kHost, unit.Local("up.bin").string(), "up.bin", unit.MemMapPort(), 1000,
                                        true, false));
    EXPECT_EQ(0, RunToEnd(*engine));
    // With the save flag the peer records one "Save" command and the file lands in flash.
    EXPECT_EQ(unit.peer.Commands(), std::vector<std::string>{"Save"});
    EXPECT_EQ(ReadAll(unit.Flash() / "up.bin"), "data");

    // The restart reaches the unit, which comes back with empty stores.
    unit.CoupleRestart();
    ASSERT_EQ(0, engine->StartWriteFile(kHost, unit.Local("up.bin").string(), "up.bin", unit.MemMapPort(), 1000,
                                        false, true));
    std::string step;
    EXPECT_EQ(0, RunToEnd(*engine, &step));
    EXPECT_EQ(step, "Write file succeeded");
    // The command word reads 5 after the restart request.
    EXPECT_EQ(unit.device.GetQuadlet(kCommandWord), 5u);
    EXPECT_FALSE(std::filesystem::exists(unit.Ram() / "up.bin"));
    ASSERT_EQ(0, engine->StartReadFilenames(kHost, unit.MemMapPort(), 1000));
    EXPECT_EQ(CFileManager::kNoFiles, RunToEnd(*engine));
    // Removes the restart coupling so the following write keeps its file in RAM.
    unit.device.ClearHooks();

    // A restart the unit refuses ends the operation as a failure, with its own text.
    unit.device.SetWriteRcode(kCommandWord, kCommandWord + 3, devsim::kRcodeUndefinedError);
    ASSERT_EQ(0, engine->StartWriteFile(kHost, unit.Local("up.bin").string(), "up.bin", unit.MemMapPort(), 1000,
                                        false, true));
    // The file itself was written, yet the failed restart makes the whole operation end as
    // kGeneralFailure, and the step text carries the code.
    EXPECT_EQ(CFileManager::kGeneralFailure, RunToEnd(*engine, &step));
    EXPECT_EQ(step, "Write file succeeded. Restarting device failed: 0xE007");
}

// --- bounded waits ------------------------------------------------------------------------------------

TEST_F(FileTransfer, AbortEndsAStalledUploadPromptly) {
    // 32 MiB with a stalling peer, so the upload cannot finish on its own.
    WriteAll(unit.Local("big.bin"), std::string(32 * 1024 * 1024, 'x'));
    ASSERT_TRUE(unit.peer.SetStall(true));
    auto engine = unit.Engine();
    const auto startWrite = [&] {
        return engine->StartWriteFile(kHost, unit.Local("big.bin").string(), "big.bin", unit.MemMapPort(), 1000, false,
                                      false);
    };
    // Waits until the step is "Writing file" or the run has ended, then 300 ms more so the upload
    // is under way before it is aborted.
    const auto waitForWriting = [&] {
        std::string step;
        while (engine->GetStatus(&step) == CFileManager::kBusy && step != "Writing file") {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };

    ASSERT_EQ(0, startWrite());
    waitForWriting();
    auto begin = std::chrono::steady_clock::now();
    engine->Abort();
    EXPECT_EQ(CFileManager::kAborted, RunToEnd(*engine));
    // Abort must end the stalled upload well within 5 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));

    // The destructor aborts and joins.
    ASSERT_EQ(0, startWrite());
    waitForWriting();
    begin = std::chrono::steady_clock::now();
    // Destroying the engine mid-upload must also return within 5 seconds, which means the
    // destructor does not wait for the stall.
    engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
    unit.peer.SetStall(false);
}

TEST_F(FileTransfer, ResponseWaitHoldsAcrossTheTickWrap) {
    // No response: the wait ends after 60000 ms of the clock, not at the wrap.
    const std::uint32_t start = 0xFFFFFFFFu - 20000;
    FastClock clock(start);
    ASSERT_TRUE(unit.peer.SetResponse(Response::None));
    auto engine = unit.Engine(&clock);
    ASSERT_EQ(0, engine->StartSaveToFlash(kHost, unit.MemMapPort(), 1000));
    EXPECT_EQ(CFileManager::kNoResponse, RunToEnd(*engine));
    // The wait lasted at least kResponseWaitMs of clock time and ended less than 5000 past it, so
    // the wrap neither ended it early nor made it run on.
    EXPECT_GE(clock.Now() - start, CFileManager::kResponseWaitMs);
    EXPECT_LT(clock.Now() - start, CFileManager::kResponseWaitMs + 5000);

    // A late response across the wrap is still awaited.
    FastClock slow(0xFFFFFFFFu - 5, 1);
    ASSERT_TRUE(unit.peer.SetResponse(Response::Late, 300));
    auto patient = unit.Engine(&slow);
    ASSERT_EQ(0, patient->StartSaveToFlash(kHost, unit.MemMapPort(), 1000));
    EXPECT_EQ(0, RunToEnd(*patient));
}

// A named pipe given as a local file (where a file dialog lets one be chosen) is refused at once:
// neither the window's thread nor a worker that a closing window joins may wait for a writer.
TEST_F(FileTransfer, NamedPipesAreRefusedWithoutWaiting) {
    // A named pipe that no writer ever opens, so any attempt to open it for reading would block.
    testsupport::UnansweredFifo pipe(unit.Local("pipe.img"));
    ASSERT_TRUE(pipe.Created());
    auto engine = unit.Engine();
    const int port = unit.MemMapPort();
    // The firmware install refuses the pipe at start, while the write accepts it and its worker
    // ends with kLocalOpen within the 10-second bound given to RunToEnd.
    EXPECT_EQ(CFileManager::kLocalOpen, engine->StartInstallFirmware(kHost, pipe.Str(), 60000, port, 1000, false));
    ASSERT_EQ(0, engine->StartWriteFile(kHost, pipe.Str(), "up.bin", port, 1000, false, false));
    EXPECT_EQ(CFileManager::kLocalOpen, RunToEnd(*engine, nullptr, std::chrono::seconds(10)));
    EXPECT_THAT(engine->GetStatusText(CFileManager::kLocalOpen),
                HasSubstr("Cannot read " + pipe.Str() + ": it is not a regular file"));
    std::string image = "old";
    // ReadImageFile returns 1 and empties its output string, so "old" is not left behind.
    EXPECT_EQ(1, ReadImageFile(pipe.Str(), &image));
    EXPECT_EQ(image, "");
    std::vector<std::uint8_t> firmware;
    EXPECT_FALSE(ReadFirmwareImage(pipe.Str(), firmware));
    MacToIpMapText map;
    EXPECT_FALSE(TlvMacToIpMapFile::Load(pipe.Str(), map));
    // Waited stays false, so no call above blocked on the pipe.
    EXPECT_FALSE(pipe.Waited());
}

}  // namespace
