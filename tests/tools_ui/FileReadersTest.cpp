// Every reader of a file, whether the user names the file or the program reads it at start-up,
// is given a named pipe that nobody writes to and an endless device in the file's place. Each
// must refuse it at once: a reader that waits in its open or reads on for ever is ended by an
// alarm in the child it runs in, and so fails instead of stalling the tests.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "definitions/TlvDefinitionFile.h"
#include "framework/util/OptionSwitches.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "memmap/areas/CMM_StatusRead.h"
#include "model/CAssemblyClassList.h"
#include "model/TlvDeviceList.h"
#include "platform/ControllerCatalogue.h"
#include "platform/IniFile.h"
#include "storage/TagDatabaseReader.h"
#include "storage/TagFileModel.h"
#include "support/MemorySettings.h"
#include "support/OrdinaryUser.h"
#include "support/RecordingUiHooks.h"
#include "support/ScratchFolder.h"
#include "tools/engine/ConfigurationImage.h"
#include "tools/engine/FtpFallbackLogin.h"
#include "tools/engine/MaintenanceInput.h"
#include "tools/engine/TlvMacToIpMapFile.h"
#include "tools/engine/TlvSerialFirmwareTransfer.h"

namespace {

// A reader: the name its file has in folder, and what it makes of that file: empty when it
// refused the file as it should (told the user where it has a way to), else what went wrong.
struct Reader {
    const char* what;
    std::string fileName;
    std::function<std::string(const std::string& folder, const std::string& path)> read;
};

std::string Expect(bool refused, const char* what) { return refused ? std::string() : std::string(what); }

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"device list", TlvDeviceList::kFileName,
         [](const std::string& folder, const std::string&) {
             testsupport::MemorySettings settings;
             testsupport::RecordingUiHooks ui;
             platform::EmptyControllerCatalogue catalogue;
             TlvDeviceList list(folder, settings, catalogue, ui);
             list.LoadDeviceList();
             if (ui.shown.size() != 1 || ui.shown[0].text.find("cannot be read") == std::string::npos)
                 return std::string("the user was not told");
             return Expect(list.GetDevices().empty(), "devices were read");
         }},
        {"options", TlvOptionSwitches::kFileName,
         [](const std::string& folder, const std::string& path) {
             TlvOptionSwitches switches;
             return Expect(ReadOptionsFile(switches, folder, "") != path, "taken as the options file");
         }},
        {"settings", "settings.ini",
         [](const std::string&, const std::string& path) {
             platform::IniFile ini;
             std::string reason;
             return Expect(!ini.Load(path, reason) && !reason.empty(), "read");
         }},
        {"definitions", "IOUNITS.DEF",
         [](const std::string&, const std::string& path) {
             TlvDefinitionFile file;
             return Expect(!file.Open(path), "opened");
         }},
        {"assembly class catalogue", "classes.xml",
         [](const std::string&, const std::string& path) {
             testsupport::RecordingUiHooks ui;
             CAssemblyClassList list;
             return Expect(!list.Load(path, ui) && ui.shown.size() == 1, "loaded");
         }},
        {"status check rules", CMM_StatusRead::kRulesFileName,
         [](const std::string& folder, const std::string&) {
             CMM_StatusRead status;
             return Expect(status.LoadCheckRules(folder) == 0, "rules read");
         }},
        {"custom inspect window", "window.ciw",
         [](const std::string&, const std::string& path) {
             TlvCustomInspectWindow window(path);
             return Expect(!window.Load(), "loaded");
         }},
        {"maintenance address list", "units.ipl",
         [](const std::string&, const std::string& path) {
             AddressListFile file;
             std::string reason;
             return Expect(LoadAddressListFile(path, file, &reason) == -1 && !reason.empty(), "loaded");
         }},
        {"CA root certificate", "root.pem",
         [](const std::string&, const std::string& path) {
             return Expect(CheckCertificateFile(path).starts_with("The certificate file cannot be opened."), "accepted");
         }},
        {"MAC-to-IP map", TlvMacToIpMapFile::kDefaultFileName,
         [](const std::string&, const std::string& path) {
             MacToIpMapText text;
             return Expect(!TlvMacToIpMapFile::Load(path, text), "loaded");
         }},
        {"FTP fallback login", FtpFallbackLogin::kFileName,
         [](const std::string&, const std::string& path) {
             FtpFallbackLogin login;
             std::string reason;
             return Expect(!login.Load(path, reason), "loaded");
         }},
        {"tag database", "db.vnx",
         [](const std::string&, const std::string& path) {
             TagFileModel model;
             std::string errors;
             return Expect(ReadTagDatabaseFile(model, path, &errors, nullptr) == kTagReadFailed, "read");
         }},
        {"configuration image", "image.txt",
         [](const std::string&, const std::string& path) {
             std::string text;
             return Expect(ReadImageFile(path, &text) != 0, "read");
         }},
        {"serial firmware image", "firmware.bin",
         [](const std::string&, const std::string& path) {
             std::vector<std::uint8_t> image;
             return Expect(!ReadFirmwareImage(path, image), "read");
         }},
    };
    return readers;
}

TEST(FileReaders, EveryReaderRefusesAPipeAndADeviceAtOnce) {
    constexpr unsigned kPatienceSeconds = 10;
    for (const Reader& reader : Readers()) {
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(std::string(reader.what) + (pipe ? ", a named pipe" : ", the zero device"));
            testsupport::ScratchFolder folder;
            const std::filesystem::path path = folder.Path() / reader.fileName;
            if (pipe)
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            else
                std::filesystem::create_symlink("/dev/zero", path);
            const std::string failure = testsupport::RunInChild([&] {
                // Ends the child, and so fails the check, when the reader hangs.
                ::alarm(kPatienceSeconds);
                return reader.read(folder.Str(), path.string());
            });
            EXPECT_EQ(failure, "");
        }
    }
}

}  // namespace
