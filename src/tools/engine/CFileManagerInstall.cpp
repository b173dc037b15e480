// The firmware install over Ethernet (operation 2): runs on the engine's worker thread.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "framework/util/FirmwareVersion.h"
#include "framework/util/ProgramFolders.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/DeviceProbes.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "memmap/client/UnitTypes.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "tools/engine/CFileManager.h"
#include "tools/engine/FirmwareInstallFiles.h"

namespace fs = std::filesystem;

namespace {

// InstallSteps reads this address only for three unit types. A read that fails, or that gives
// either of the two values named there, makes the install bridge-only.
constexpr std::uint32_t kInstalledRam = mmaddr::kInstalledRam;
// These are the two subfolders of the unit folder that hold the copies PreserveFiles makes.
// RestoreFiles removes them with rmdir, and only once every copy went back, so a folder that still
// holds anything stays.
constexpr const char* kRamFolder = "Preserved Files From RAM";
constexpr const char* kFlashFolder = "Preserved Files From Flash";
// This file in the unit folder keeps the second Ethernet port's settings while the bridge
// procedure has them zeroed on the device. It is unlinked once they are written back.
constexpr const char* kEnet2File = "Enet2Settings.txt";

// AskRoomQuestion shows this before the bridge procedure's reset. Only a Yes, with no abort set
// after the answer, lets the procedure go on.
constexpr const char* kRoomQuestion =
    "There is not enough space for the firmware file on the device. A special procedure must be used to install "
    "new firmware.\r\n\r\nCAUTION: If you have Frell firmware 9.0 or newer AND a microSD card is present, all of "
    "the following will be erased from the microSD card:\r\n\r\n   - Controller or I/O Unit firmware\r\n   - "
    "Strategy\r\n   - IP address and configuration data\r\n\r\nThis procedure does not erase other data files on "
    "the microSD card.\r\n\r\nALSO: This procedure will NOT preserve files stored in folders in the device's RAM "
    "or Flash file system.\r\n\r\nDo you wish to continue?";

// The text with its %s markers replaced in order (texts from the device never act as formats).
std::string Fill(const char* format, const std::string& a, const std::string& b = {}) {
    // Only the first two markers are filled. The second search starts after the inserted text, so
    // a "%s" inside a is never replaced: Fill("%s removed from %s", "a%s", "RAM") gives "a%s
    // removed from RAM". A format without a marker comes back unchanged and b is then ignored.
    std::string out(format);
    std::size_t at = out.find("%s");
    if (at != std::string::npos) {
        out.replace(at, 2, a);
        at = out.find("%s", at + a.size());
        if (at != std::string::npos) out.replace(at, 2, b);
    }
    return out;
}

// A device-given name as shown in a step text: control characters made '?'.
std::string Shown(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL become '?', so a name from the device cannot put line breaks or
        // control sequences into a step text or the progress history. Bytes from 0x80 up pass
        // unchanged.
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    return out;
}

// PreserveFiles filters these names out of the listing, so the engine's own command files are
// neither copied to the computer nor deleted from the device.
bool IsEngineFile(const std::string& name) { return name == "commandfile" || name == "commandfileresponse"; }

// A copy of a device file on the computer: the device's name, and the copy's name in its folder.
struct PreservedCopy {
    std::string device;
    std::string local;
};

// This is true only for a three-letter name equal to "tmp" in any letter case, such as "TMP" or
// "Tmp". Such a file is still copied, but RestoreFiles never uploads it and CopiesRemain does not
// count it.
bool IsTmp(const std::string& name) {
    return name.size() == 3 && std::tolower(static_cast<unsigned char>(name[0])) == 't' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 'm' &&
           std::tolower(static_cast<unsigned char>(name[2])) == 'p';
}

// This gives the substring that FindBridgeFirmwareFile looks for in the "*.bin" names of the def
// folder. Two unit types share one pattern. Any other type gives null, which ends the bridge
// procedure before its reset.
const char* BridgePattern(int unitType) {
    switch (unitType) {
    case 78: return "qb01";
    case 102: return "qb04";
    case 104: return "qb02";
    case 106: return "qb06";
    case 108: return "qb08";
    case 110: return "qb07";
    case 120: return "qb03";
    case 122: return "qb01";
    case 124: return "qb05";
    default: return nullptr;
    }
}

// A copy never replaces one already there: the copies of "tmp" are never put back, so they stay
// with the unit, and an install that ended early leaves its copies for the user. A later
// install's copy takes the first free name of "name", "name.2", "name.3", ... beside them (the
// copy remembers its own name for the way back).
std::string FreeCopyName(const std::string& folder, const std::string& name) {
    struct stat info {};
    // lstat, not stat, is used: any entry at the name counts as taken, a symbolic link included,
    // even a dangling one. A copy is therefore never written through a link.
    if (::lstat((folder + "/" + name).c_str(), &info) != 0) return name;
    // For example, with "log" and "log.2" already present the result is "log.3". The search stops
    // at "name.9999".
    for (int n = 2; n < 10000; ++n) {
        const std::string candidate = name + "." + std::to_string(n);
        if (::lstat((folder + "/" + candidate).c_str(), &info) != 0) return candidate;
    }
    return name;  // the copy is then refused: nothing is overwritten
}

// This gives the size of a regular file. A missing path, a failed stat or anything that is not a
// regular file, such as a folder, gives -1. stat follows links, so a link to a regular file
// reports that file's size.
std::int64_t FileBytes(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return info.st_size;
}

// The hex is uppercase and has no prefix; callers add "0x". For example, 28 gives "1C", and a
// negative code cast to unsigned gives its two's-complement form.
std::string HexNumber(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// Only a refusal for room from a server that still answers is a full device: a lost connection
// or any other failure must never lead to the reset that the procedure for a full device sends.
// An answer read after the data connection broke off is the server answering.
bool RefusedForRoom(FtpSession& session, const FtpOutcome& sent) {
    return sent.RefusedForRoom() && (!sent.replyText.empty() || session.StillConnected());
}

}  // namespace

// An InstallRun holds the state of one install. InstallFirmware creates it and passes it by
// reference through every step. Dropping client or session ends that connection, which is why the
// steps reset them before each restart.
struct CFileManager::InstallRun {
    std::unique_ptr<TlvFrellIoMemMap> client;
    std::unique_ptr<FtpSession> session;
    // The unit type is taken from the firmware type check, and it chooses the bridge pattern, the
    // bridge-only test and the power-up flag polling.
    int unitType = 0;
    // When set, the firmware is never uploaded directly: the install goes straight to the bridge
    // procedure in its firmware-file form.
    bool bridgeOnly = false;
    Ethernet2Settings enet2;
    // This is set only when the bridge procedure saved the Enet2 settings to a file and zeroed
    // them on the device. Recovery after a failure writes them back only in that case.
    bool enet2Cleared = false;
    std::string unitFolder;
    std::string ramFolder;
    std::string flashFolder;
    std::vector<PreservedCopy> ramFiles;  // copies this install made
    std::vector<PreservedCopy> flashFiles;
    // A file under the image's remote name may be on the device: from the start of its upload
    // until the device took it with a "Krn" command.
    bool imageSent = false;
    // This is set once any device file was deleted after preserving. A failed install then tries
    // RecoverAfterFailure to put the copies back.
    bool deviceFilesRemoved = false;
    // RestoreFiles sets this on entry, so a restore that already ran, even a failed one, is never
    // repeated by RecoverAfterFailure.
    bool restoreAttempted = false;
    // This holds the uptime taken just before the latest restarting command. Each such command
    // takes a new watch before it is sent.
    RestartWatch watch;
    // A failure that lets the remaining steps run; the first one is the install's status.
    int pendingStatus = kSuccess;
    std::string pendingText;

    void Pend(int status, const std::string& text) {
        // Only the first failure is kept; later calls return at once. For example, a failed time
        // sync followed by a failed Enet2 restore reports the sync's status and text.
        if (pendingStatus != kSuccess) return;
        pendingStatus = status;
        pendingText = text;
    }
    // Copies that were to go back to the device and are still here ("tmp" never goes back).
    bool CopiesRemain() const {
        // The error_code keeps fs::exists from throwing. A path that cannot be checked counts as
        // absent.
        std::error_code ec;
        for (const auto& copy : ramFiles)
            if (!IsTmp(copy.device) && fs::exists(fs::path(ramFolder) / copy.local, ec)) return true;
        for (const auto& copy : flashFiles)
            if (!IsTmp(copy.device) && fs::exists(fs::path(flashFolder) / copy.local, ec)) return true;
        return false;
    }
};

// --- restarts -------------------------------------------------------------------------------

CFileManager::RestartWatch CFileManager::WatchRestart(TlvFrellIoMemMap& client) {
    RestartWatch watch;
    std::uint32_t up = 0;
    // ReadQuadlet returns 1 on success. The two listed result codes mark the uptime word as
    // unsupported. Any other failure leaves both known and unsupported false, so AwaitRestart
    // falls back to the one-minute threshold.
    const int read = client.ReadQuadlet(mmaddr::kUptime, &up);
    if (read == 1) {
        watch.known = true;
        watch.before = up;
    } else if (read == 0xE005 || read == 0xE007) {
        watch.unsupported = true;
    }
    return watch;
}

int CFileManager::AwaitRestart(RestartWatch& watch, const std::function<std::string(std::uint32_t)>& text) {
    // For each pass, AwaitRestart sleeps 50 ms, updates the step text and, after the first 2000
    // ms, probes the unit with a new connection. It returns 1 as soon as a probe sees a restart.
    const std::uint32_t start = m_clock->Now();
    for (;;) {
        // The time-out is checked before the sleep, so the last probe can begin just under
        // kRebootWaitMs. ElapsedTicks keeps the comparison right across a wrap: a start of
        // 0xFFFFFF00 and a now of 0x00000100 give 512 ms.
        if (ElapsedTicks(start, m_clock->Now()) > kRebootWaitMs) return 0;
        m_clock->Sleep(50);
        if (AbortSet()) return -1;
        const std::uint32_t elapsed = ElapsedTicks(start, m_clock->Now());
        SetStepText(text(elapsed));
        // No probe is made in the first 2000 ms; those passes only sleep and update the text.
        if (elapsed <= 2000) continue;

        bool restarted = false;
        // Each probe opens a connection without clearing the power-up flag and with the restart
        // check skipped, and holds it only for this lambda. A connection that does not open marks
        // contact as lost.
        const DeviceOperationResult trip = RunOnOpenedClient(Opener(false, true), [&](TlvFrellIoMemMap& probe) {
            std::uint32_t up = 0;
            // For example, with before = 3600000, a reading of 1500 counts as a restart. With no
            // reading before the command, 59999 counts and 60000 does not.
            if (probe.ReadQuadlet(mmaddr::kUptime, &up) == 1) {
                // Restarted: up for less time than just before the command (without that
                // reading, up for less than a minute).
                restarted = up < (watch.known ? watch.before : 60000u);
                return;
            }
            if (!watch.unsupported) return;  // an unreadable uptime never counts
            // A unit without an uptime word is seen to restart as contact lost and then regained.
            // A failed unit-type read sets lost, and the first successful read after that reports
            // the restart.
            std::uint32_t unitType = 0;
            if (probe.ReadQuadlet(kUnitTypeAddress, &unitType) != 1)
                watch.lost = true;
            else
                restarted = watch.lost;
        });
        if (!trip.opened) watch.lost = true;
        if (restarted) return 1;
    }
}

int CFileManager::WaitForReboot(RestartWatch& watch, const char* prefix) {
    // The text is the prefix plus one dot per whole second: 3400 ms gives "prefix ...". An abort
    // and a time-out both return 0 but leave different step texts, so callers that must tell them
    // apart check AbortSet afterwards.
    const std::string head = prefix ? std::string(prefix) + " " : std::string();
    const int waited =
        AwaitRestart(watch, [&](std::uint32_t elapsed) { return head + std::string(elapsed / 1000, '.'); });
    if (waited < 0) SetStepText("Firmware update aborted.");
    if (waited == 0) SetStepText("Attempt to reboot device timed out.");
    return waited == 1 ? 1 : 0;
}

// --- pieces ---------------------------------------------------------------------------------

bool CFileManager::OpenInstallClient(InstallRun& run, int* openResult) {
    // The client stays open over the install's steps: opened here, closed when the run drops it.
    run.client = std::make_unique<TlvFrellIoMemMap>();
    // The opener clears the power-up flag and keeps the restart check. Its result is 1 on success,
    // and any other value is handed out through openResult so that callers can show it in a step
    // text.
    const int opened = Opener(true, false)(*run.client);
    if (openResult) *openResult = opened;
    if (opened != 1) {
        run.client.reset();
        return false;
    }
    // The client's time-out never drops below kMinimumClientTimeoutMs: a caller's 10000 ms becomes
    // 30000 ms, while 45000 ms stays 45000 ms.
    run.client->SetTimeout(static_cast<std::uint32_t>(std::max<int>(m_timeoutMs, kMinimumClientTimeoutMs)));
    return true;
}

bool CFileManager::MakeInstallFolders(InstallRun& run) {
    std::string suite = m_settings.suiteFolder;
    // An empty setting falls back to GetSuiteFolder.
    if (suite.empty()) suite = GetSuiteFolder();
    // The result names the folder and the system's reason, not the step text alone.
    auto cannotCreate = [this](const std::string& text) {
        SetStatus(KeepLocalReason(kLocalFile, text), text);
        return false;
    };
    const std::string name = UnitFolderName(m_address);
    // An address that gives no folder name ends the install with 15 before anything on the device
    // is touched.
    if (name.empty()) return cannotCreate("Could not create the unit folder for " + Shown(m_address));
    const std::string korelix = suite + "/Korelix";
    run.unitFolder = korelix + "/" + name;
    run.flashFolder = run.unitFolder + "/" + kFlashFolder;
    run.ramFolder = run.unitFolder + "/" + kRamFolder;
    // Each level is created in order from the suite folder down. A failure names the first folder
    // that could not be made, with strerror of its code, and the status keeps that text as the
    // local reason.
    for (const std::string& folder : {suite, korelix, run.unitFolder, run.flashFolder, run.ramFolder}) {
        if (const int e = CreatePrivateFolder(folder); e != 0)
            return cannotCreate("Could not create folder " + folder + ": " + std::strerror(e));
    }
    // The unit folder must lie in "Korelix" itself, not behind a link to elsewhere.
    std::error_code ec1, ec2;
    // canonical resolves every link in the path. The resolved unit folder must sit directly in the
    // resolved per-unit parent, and neither it nor its two subfolders may be links. Otherwise the
    // copies could be written somewhere else.
    const fs::path real = fs::canonical(run.unitFolder, ec1);
    const fs::path base = fs::canonical(korelix, ec2);
    if (ec1 || ec2 || real.parent_path() != base || fs::is_symlink(run.unitFolder, ec1) ||
        fs::is_symlink(run.flashFolder, ec1) || fs::is_symlink(run.ramFolder, ec1))
        return cannotCreate("Could not create folder " + run.unitFolder + ": it leads out of " + korelix);
    return true;
}

void CFileManager::StartProgressHistory(InstallRun& run, const std::string& version) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[96];
    std::snprintf(name, sizeof name, "ProgressHistory_%04d.%02d.%02d_%02d.%02d.%02d.txt", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const std::string path = run.unitFolder + "/" + name;
    // The file name carries the local time to the second. A file that cannot be opened leaves the
    // install without a history but does not fail it.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "Installing firmware %s on %s\n", m_remoteName.c_str(), m_address.c_str());
    std::fprintf(file, "Current firmware version is %s\n", version.c_str());
    std::fprintf(file, "Current ethernet port is %d\n", m_port);
    std::fprintf(file, "Current timeout is %d\n", m_timeoutMs);
    // The log path is set only when the header was written and closed without error. From then on,
    // step texts are appended to it until InstallFirmware clears it.
    if (std::fclose(file) == 0) SetLogPath(path);
}

// Copies the listed files into the step's folder, then removes them from the device. 0, 8 (a
// copy refused or failed: nothing of this step deleted), 12, or for flash the failure of its
// "Read" command or of the listing after it (the new firmware would erase what was not copied).
int CFileManager::PreserveFiles(InstallRun& run, bool flash) {
    const char* where = flash ? "Flash" : "RAM";
    const bool preserve = flash ? m_settings.preserveFlashFiles : m_settings.preserveRamFiles;
    auto flashNotPreserved = [this](int status, const char* why) {
        SetStepText(std::string("Files in Flash could not be preserved: ") + why + ". Firmware not installed.");
        return status;
    };
    // For flash, a Read command first copies the flash files into RAM, so they can be listed and
    // downloaded like RAM files. If it fails, preserving ends with its status and nothing is
    // deleted.
    if (flash) {
        if (!preserve) {
            SetStepText("Files in Flash not preserved because of setting in Options.def");
            return kSuccess;
        }
        const int read = ExchangeCommandFile(*run.session, kRead, false, "Read Files from Flash into RAM");
        if (read == kAborted) return kAborted;
        if (read != kSuccess) return flashNotPreserved(read, "copying them into RAM failed");
    }
    std::vector<FtpListEntry> listed;
    const int result = GetFtpFileNames(*run.session, listed);
    if (result == kAborted) return kAborted;
    // The device's answer that it has no flash files: a completed "Read" and nothing listed.
    if (flash && result != kSuccess && result != kNoFiles)
        return flashNotPreserved(result, "their copies in RAM could not be listed");
    // For RAM, a failed or empty listing is no error: nothing is preserved and nothing is deleted.
    if (result != kSuccess && !flash) return kSuccess;
    std::vector<FtpListEntry> files;
    for (auto& entry : listed)
        if (!IsEngineFile(entry.name)) files.push_back(std::move(entry));

    const std::string& folder = flash ? run.flashFolder : run.ramFolder;
    std::vector<PreservedCopy>& kept = flash ? run.flashFiles : run.ramFiles;
    // Only RAM can reach this branch with preserving off, since flash returned earlier. Its files
    // are still deleted below, without copies.
    if (!preserve) {
        SetStepText("Files in RAM not preserved because of setting in Options.def");
    } else if (files.empty()) {
        SetStepText(flash ? "There are no files stored in Flash" : "There are no files stored in RAM");
    } else {
        SetStepText(flash ? "Preserving files stored in Flash" : "Preserving files stored in RAM");
        // refuse rolls back only the copies made after this index. Those of an earlier step, such
        // as RAM when flash fails, stay for the restore.
        const std::size_t keptBefore = kept.size();
        // A copy the computer refused (a folder it may not write to, a file in the way) ends as
        // a local failure whose text says why; a file the device did not give, as a failed
        // transfer.
        auto refuse = [&](const std::string& name, const std::string& why, int status = kDownloadFailed) {
            // This step's copies already written are unlinked and dropped from the list, so a
            // failed step leaves neither stray copies nor entries that point at them.
            for (std::size_t i = keptBefore; i < kept.size(); ++i) ::unlink((folder + "/" + kept[i].local).c_str());
            kept.resize(keptBefore);
            const std::string text =
                Fill("Could not copy %s from ", Shown(name)) + where + " into " + folder + " (" + why + ")";
            SetStepText(text);
            // A file the device did not give keeps 8. A local failure passes through
            // KeepLocalReason, so the reason text is kept.
            return status == kDownloadFailed ? status : KeepLocalReason(status, text);
        };
        for (const auto& file : files) {
            if (AbortSet()) return kAborted;
            if (!IsSafeDeviceFileName(file.name)) return refuse(file.name, "refused name");
            // Every file is downloaded to the same temporary name, then copied under its free
            // name. The temporary file is unlinked after each file, whatever the outcome.
            const std::string temp = TemporaryFolder() + "/preserved.part";
            const FtpOutcome got = run.session->Download(file.name, temp, false);
            if (AbortSet()) return kAborted;
            if (got.localFailure != FtpOutcome::kNone) return refuse(file.name, got.localReason, got.localFailure);
            if (!got.Ok()) return refuse(file.name, "transfer failed");
            // The size comes from the listing when it had one, else from a SIZE request. No size
            // means no copy.
            std::optional<std::int64_t> size = file.size;
            if (!size) size = run.session->Size(file.name);
            std::string why;
            const std::string local = FreeCopyName(folder, file.name);
            const bool copied = size && CreateExclusiveCopy(folder, local, temp, *size, why);
            ::unlink(temp.c_str());
            if (!size) return refuse(file.name, "size unknown");
            if (!copied) return refuse(file.name, why, kLocalFile);
            kept.push_back({file.name, local});
            SetStepText(Fill("%s copied from ", file.name) + where);
        }
    }
    // Deletion runs only after every copy succeeded, because each refusal returns first. A file
    // that cannot be deleted is reported but does not fail the step; it just stays on the device.
    for (const auto& file : files) {
        if (AbortSet()) return kAborted;
        // CURLE_OK is libcurl's success code.
        if (run.session->Delete(file.name) == CURLE_OK) {
            run.deviceFilesRemoved = true;
            SetStepText(Fill(flash ? "Flash file %s removed from RAM" : "RAM file %s removed from RAM", Shown(file.name)));
        } else {
            SetStepText(Fill("Could not remove %s from RAM", Shown(file.name)));
        }
    }
    return kSuccess;
}

// Puts the kept copies back on the device. 0, or the first failure's status with its text.
int CFileManager::RestoreFiles(InstallRun& run, std::string& failureText) {
    run.restoreAttempted = true;
    // restoreAttempted is set first, so InstallFirmware's recovery never repeats this restore. The
    // old session is dropped and a new one opened over the install's client; if none opens, the
    // result is 6.
    run.session.reset();
    run.session = OpenFtpSession(run.client.get());
    if (!run.session) {
        failureText = "Restoring files failed. Could not initialize FTP.";
        SetStepText(failureText);
        return kFtpFailure;
    }
    int status = kSuccess;
    bool all = true;
    // True when every copy went back.
    auto put = [&](const std::vector<PreservedCopy>& copies, const std::string& folder, const char* done,
                    const char* failed) {
        // each reports this list alone, while all and status cover both lists. Only the first
        // failed upload sets status and failureText.
        bool each = true;
        for (const auto& copy : copies) {
            const std::string& name = copy.device;
            // Copies of "tmp" are never put back. They stay in the folder, which then keeps the
            // folder itself.
            if (IsTmp(name)) continue;
            const std::string local = folder + "/" + copy.local;
            if (!fs::exists(local)) continue;  // put back by an earlier attempt
            if (run.session->UploadFile(name, local).Ok()) {
                SetStepText(Fill(done, name));
                ::unlink(local.c_str());
            } else {
                all = false;
                each = false;
                SetStepText(Fill(failed, name));
                if (status == kSuccess) {
                    status = kGeneralFailure;
                    failureText = Fill(failed, name);
                }
            }
        }
        return each;
    };
    // The flash copies are uploaded into RAM first, then a Save command writes them to flash. Save
    // runs even when some uploads failed.
    if (m_settings.preserveFlashFiles) {
        if (run.flashFiles.empty()) {
            SetStepText("There are no Flash files to restore");
        } else {
            const bool each =
                put(run.flashFiles, run.flashFolder, "Flash file %s restored", "Could not restore Flash file %s");
            const int saved = ExchangeCommandFile(*run.session, kSave, false);
            if (saved != kSuccess) {
                all = false;
                if (status == kSuccess) {
                    status = saved;
                    // m_stepText is shared with GetStatus, so it is read under m_lock. Its value
                    // here is the text the failed Save exchange left.
                    std::lock_guard lock(m_lock);
                    failureText = m_stepText;
                }
            } else {
                SetStepText(each ? "Restoring files to Flash succeeded" : "Restoring files to Flash failed");
            }
        }
    }
    if (m_settings.preserveRamFiles) {
        if (run.ramFiles.empty()) {
            SetStepText("There are no RAM files to restore");
        } else {
            const bool each = put(run.ramFiles, run.ramFolder, "RAM file %s restored", "Could not restore RAM file %s");
            SetStepText(each ? "Restoring files to RAM succeeded" : "Restoring files to RAM failed");
        }
    }
    // rmdir removes only an empty folder, so any copy still present keeps its folder.
    if (all) {
        // Only empty folders go: the copies of "tmp", which the device no longer has, stay.
        ::rmdir(run.flashFolder.c_str());
        ::rmdir(run.ramFolder.c_str());
    }
    return status;
}

bool CFileManager::AskRoomQuestion() {
    // An abort before asking skips the question. When a question hook is set, an abort while it is
    // open makes it answer No. The check after the answer turns a late Yes into No in either case.
    if (AbortSet()) return false;
    const platform::Answer answer =
        m_settings.question ? m_settings.question(kRoomQuestion, platform::Buttons::YesNo, m_abort)
                           : m_ui->Message(kRoomQuestion, "Talvane", platform::MessageIcon::Question,
                                          platform::Buttons::YesNo);
    return answer == platform::Answer::Yes && !AbortSet();
}

int CFileManager::FindBridgeFirmwareFile(int unitType, std::string& path) {
    // path is cleared first, so a 0 result never leaves an earlier value. Every 0 comes with a
    // step text that says why.
    path.clear();
    const char* pattern = BridgePattern(unitType);
    if (!pattern) {
        SetStepText("Can't find bridge firmware file");
        return 0;
    }
    const std::string program = m_settings.programFolder.empty() ? GetProgramFolder() : m_settings.programFolder;
    std::vector<std::string> found;
    std::error_code ec;
    // An error while listing the def folder, including a folder that does not exist, ends the loop
    // quietly and leads to "Can't find".
    for (fs::directory_iterator it(fs::path(program) / "def", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // The extension is compared without regard to case, the pattern with it: "fw_qb01.BIN"
        // matches, while "FW_QB01.bin" does not.
        if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".bin") != 0) continue;
        if (name.find(pattern) == std::string::npos || !it->is_regular_file(ec)) continue;
        found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    if (found.empty()) {
        SetStepText("Can't find bridge firmware file");
        return 0;
    }
    // When two files match, the install stops rather than choose between them, since the reset
    // that follows cannot be undone.
    if (found.size() > 1) {
        SetStepText(Fill("Can't choose the bridge firmware file: more than one file matches %s", pattern));
        return 0;
    }
    const std::int64_t bytes = FileBytes(found[0]);
    // An image under kMinimumImageBytes or over 64 MiB is refused, and so is a path that is not a
    // regular file, which FileBytes gives as -1.
    if (bytes < kMinimumImageBytes || bytes > kMaximumImageBytes) {
        SetStepText(Fill("The bridge firmware file %s is not a firmware image", found[0]));
        return 0;
    }
    // An image that does not open would fail only after the reset it follows: the look-up
    // opens it, and says why it cannot.
    std::string reason;
    const int opened = platform::OpenRegularFile(found[0], reason);
    if (opened < 0) {
        SetStepText(Fill("Can't read the bridge firmware file %s", found[0]) + " (" + reason + ")");
        return 0;
    }
    ::close(opened);
    path = found[0];
    return 1;
}

int CFileManager::InstallBridgeFirmware(InstallRun& run, bool alsoInstallFirmware) {
    // This runs after the reset. It sends the bridge image under the firmware's remote name and
    // installs it with a Kernel command, then waits for the reboot, reconnects and sends the real
    // firmware. The firmware is installed here only when alsoInstallFirmware is set; otherwise
    // InstallSteps's own Kernel exchange does it.
    std::string bridge;
    if (!FindBridgeFirmwareFile(run.unitType, bridge)) return 0;
    SetStepText(Fill("Transferring bridge firmware file %s ...", fs::path(bridge).stem().string()));
    // imageSent is set before the upload, since a failed or partial transfer can still leave a
    // file on the device for the closing delete.
    run.imageSent = true;
    FtpOutcome sent = run.session->UploadFile(m_remoteName, bridge);
    if (!sent.Ok()) {
        // A file that would not open here is named with the system's reason, not a code of 0.
        SetStepText("Transfer of bridge firmware file failed [" + bridge + "] - " +
                    (sent.localFailure != FtpOutcome::kNone
                         ? sent.localReason
                         : "GetLastError() = 0x" + HexNumber(static_cast<unsigned>(sent.code))) +
                    "\n");
        return 0;
    }
    // -1 passes on the status SentImageIsOnDevice set; it is not turned into 20.
    if (!SentImageIsOnDevice(run, bridge)) return -1;
    SetStepText("Creating command file for bridge firmware");
    SetStepText("Installing bridge firmware ...");
    // The uptime is read before the command, so that AwaitRestart can tell the reboot by a lower
    // uptime.
    run.watch = WatchRestart(*run.client);
    const int exchanged = ExchangeCommandFile(*run.session, kKernel, true, "Installing bridge firmware ...");
    // kNotConfirmed counts as taken, since rebootCountsAsSuccess lets a reboot stand in for the
    // response file.
    if (exchanged != kSuccess && exchanged != kNotConfirmed) {
        SetStepText("Transfer of bridge firmware command file failed - Examine commandfileresponse contents\n");
        return 0;
    }
    run.imageSent = false;
    // The client is dropped before the wait because the unit restarts. AwaitRestart opens its own
    // connections.
    run.client.reset();
    if (WaitForReboot(run.watch, "Install bridge firmware successful. Waiting for reboot") != 1) {
        SetStepText("Install of bridge firmware timed out or was aborted");
        return 0;
    }
    if (!OpenInstallClient(run)) {
        SetStepText("Could not re-establish communication after Bridge Firmware install");
        return 0;
    }
    run.session.reset();
    run.session = OpenFtpSession(run.client.get());
    if (!run.session) {
        SetStepText("Could not initialize FTP");
        return 0;
    }
    SetStepText(Fill("Transferring firmware file %s ...", m_remoteName));
    run.imageSent = true;
    sent = run.session->UploadFile(m_remoteName, m_localPath);
    if (!sent.Ok()) {
        SetStepText("Transfer of new firmware file failed [" + m_localPath + "] - GetLastError() = 0x" +
                    HexNumber(static_cast<unsigned>(sent.code)) + "\n");
        return 0;
    }
    if (!alsoInstallFirmware) return 1;
    if (!SentImageIsOnDevice(run, m_localPath)) return -1;
    run.watch = WatchRestart(*run.client);
    const int installed =
        ExchangeCommandFile(*run.session, kKernel, true, Fill("Transferring firmware file %s ...", m_remoteName).c_str());
    // A failed exchange returns 0 with imageSent still true, so the closing step deletes the
    // image.
    if (installed != kSuccess && installed != kNotConfirmed) return 0;
    run.imageSent = false;
    return 1;
}

// The procedure for a device without room: false when it ended the install (status set).
bool CFileManager::RunBridgeProcedure(InstallRun& run, bool commandFileFull, int exchangeResult) {
    // The tag appears only in step texts: it marks the command-file (CFF) or firmware-file (FFF)
    // form of the procedure.
    const std::string tag = commandFileFull ? "CFF" : "FFF";
    if (commandFileFull) {
        // 7 means the command file itself could not be stored; the other result that leads here,
        // 19, means the response file could not be.
        SetStepText(exchangeResult == kUploadFailed ? "Not enough space for command file"
                                                    : "Not enough space for response file");
    } else if (!run.bridgeOnly) {
        SetStepText("Not enough space for firmware file");
    }
    // The reset below erases the device's settings: a procedure that could only end without a
    // bridge image must not begin with it.
    std::string bridge;
    if (!FindBridgeFirmwareFile(run.unitType, bridge)) {
        SetFailure(kBridgeFailed);
        return false;
    }
    if (!AskRoomQuestion()) {
        SetFailure(kAborted);
        return false;
    }
    SetStepText("Start Bridge Firmware Procedure (" + tag + ")");
    // The image or its partial upload is deleted to free room. Nothing is deleted when bridgeOnly
    // sent no image and the command file was not the cause.
    if (commandFileFull || !run.bridgeOnly) {
        SetStepText(Fill(run.session->Delete(m_remoteName) == CURLE_OK ? "%s removed from RAM"
                                                                       : "Could not remove %s from RAM",
                         m_remoteName));
    }
    // The Enet2 settings are saved to a file, then zeroed on the device, but only when present and
    // not the same address. Either step failing leaves enet2Cleared false and the procedure goes
    // on.
    if (run.enet2.present && !run.enet2.sameAddress) {
        SetStepText("Enet2 settings being preserved");
        std::string why;
        if (!SaveEthernet2SettingsFile(run.unitFolder + "/" + kEnet2File, run.enet2, why) ||
            WriteEthernet2Settings(run.client.get(), 0, 0, 0, 0) != 1) {
            SetStepText("Enet2 settings could not be cleared. Continuing...");
        } else {
            run.enet2Cleared = true;
        }
    }
    if (commandFileFull)
        run.client->SetTimeout(static_cast<std::uint32_t>(std::max<int>(m_timeoutMs, kMinimumClientTimeoutMs)));

    SetStepText("Reset brain to defaults");
    // After a sent reset the install reconnects even when no reboot was seen. restarted stays
    // false in that case, and the erase-and-restart path below runs as well.
    run.watch = WatchRestart(*run.client);
    const bool reset = SendCommandToDevice(DeviceCommand::ClearSettings, *run.client);
    bool restarted = false;
    if (reset) {
        run.client.reset();
        SetStepText("Reset brain to defaults succeeded");
        restarted = WaitForReboot(run.watch, "Preparing to install bridge firmware. Waiting for reboot") == 1;
        // WaitForReboot returns 0 for an abort and a time-out alike, so the abort is checked on
        // its own.
        if (AbortSet()) {
            SetFailure(kAborted);
            return false;
        }
        int opened = 0;
        if (!OpenInstallClient(run, &opened)) {
            SetStepText(tag + " - Could not re-establish communication after Reset To Defaults (" +
                        std::to_string(opened) + ")");
            SetStatus(kResetNoCommunication, "Could not re-establish communication after Reset To Defaults");
            return false;
        }
    }
    // This path is reached when the reset command failed or its reboot was not seen. After a
    // failed reset, run.client is still the open client, so the erase and restart go over it.
    if (!restarted) {
        SetStepText("Reset brain to defaults failed");
        SetStepText("Erase configuration from Flash");
        if (!SendCommandToDevice(DeviceCommand::ClearFlash, *run.client)) SetStepText("Erase configuration from Flash failed. Continuing...");
        run.watch = WatchRestart(*run.client);
        bool cycled = SendCommandToDevice(DeviceCommand::Restart, *run.client);
        if (cycled) {
            run.client.reset();
            cycled = WaitForReboot(run.watch, "Cycle power to brain. Waiting for reboot") == 1;
        }
        if (!cycled) {
            SetStepText("Cycle power to brain failed");
            // A restart command that could not be sent leaves the client open; it is dropped here
            // before the procedure ends with 12.
            run.client.reset();
            SetFailure(kAborted);
            return false;
        }
        int opened = 0;
        if (!OpenInstallClient(run, &opened)) {
            SetStepText(tag + " - Could not re-establish communication after Cycle Power To Brain (" +
                        std::to_string(opened) + ")");
            SetStatus(kPowerCycleNoCommunication, "Could not re-establish communication after Cycle Power To Brain");
            return false;
        }
    }
    run.session.reset();
    // The 2 s pause before FTP is cut short by an abort, which ends the procedure with 12.
    if (!Wait(2000)) {
        SetFailure(kAborted);
        return false;
    }
    run.session = OpenFtpSession(run.client.get());
    if (!run.session) {
        SetStepText(tag + " - Re-initialize FTP after Reset brain to defaults failed");
        SetStatus(kReinitFtpFailed, "Re-initialize FTP after Reset brain to defaults failed");
        return false;
    }
    // 0 becomes 20, or 12 when aborted. -1 keeps the status SentImageIsOnDevice already set.
    if (const int bridged = InstallBridgeFirmware(run, commandFileFull); bridged != 1) {
        if (bridged == 0) SetFailure(AbortSet() ? kAborted : kBridgeFailed);
        return false;
    }
    return true;
}

// An upload to the device that failed for another reason than room: the install ends here.
bool CFileManager::SentImageIsOnDevice(InstallRun& run, const std::string& localPath) {
    // For example, 524288 bytes sent and 524288 held passes, while 262144 held ends with "262144
    // of 524288 bytes". A local file that stat cannot read gives -1 and never matches.
    const std::int64_t sent = FileBytes(localPath);
    std::optional<std::int64_t> held = run.session->Size(m_remoteName);
    if (!held) {
        // A server without SIZE still lists its files with their sizes.
        std::vector<FtpListEntry> listed;
        if (run.session->List(listed) == CURLE_OK)
            for (const FtpListEntry& entry : listed)
                if (entry.name == m_remoteName) held = entry.size;
    }
    if (sent >= 0 && held && *held == sent) return true;
    SetStatus(kUploadFailed, "The firmware file " + m_remoteName + " on the device is not the one sent (" +
                                 (held ? std::to_string(*held) + " of " + std::to_string(sent) + " bytes"
                                       : std::string("its size cannot be read")) +
                                 "): another program may be installing on this unit");
    return false;
}

void CFileManager::EndUploadFailed(const std::string& what, const FtpOutcome& sent) {
    // UploadFailure gives 7 for a failed transfer. Any other status is a local file failure (14 or
    // 15) and gets the "could not read" text instead of the error code.
    const int status = UploadFailure(what, sent, false);
    if (status != kUploadFailed) return SetStatus(status, "Could not read the " + what + " on the computer");
    SetStatus(kUploadFailed, "Transfer of " + what + " to the device failed - last error = 0x" +
                                 HexNumber(static_cast<unsigned>(sent.code)));
}

// --- the procedure --------------------------------------------------------------------------

void CFileManager::InstallSteps(InstallRun& run) {
    // If the first connection fails, the install ends with 4 before anything else happens.
    if (!OpenInstallClient(run)) return SetFailure(kConnectTimeout);
    std::uint32_t version = 0;
    // "Unknown" when the version cannot be read; the version text is used only in the progress
    // history.
    const std::string versionText =
        ReadFirmwareVersion(*run.client, &version) == 1 ? FormatFirmwareVersion(version) : "Unknown";

    SetStepText("Checking firmware type versus unit type");
    const FirmwareTypeCheck type = CheckFirmwareFileType(*run.client, m_localPath);
    if (type.result == FirmwareCheck::Incompatible) return SetFailure(kFirmwareMismatch);
    // Any check result other than the two named ones ends with 4, as a failure to talk to the
    // unit.
    if (type.result != FirmwareCheck::Compatible) return SetFailure(kConnectTimeout);
    run.unitType = type.unitType;
    // For these three types, the install is bridge-only unless the installed-RAM read succeeds and
    // gives neither of the two listed values.
    if (run.unitType == 122 || run.unitType == 78 || run.unitType == 120) {
        std::uint32_t ram = 0;
        run.bridgeOnly = !(run.client->ReadQuadlet(kInstalledRam, &ram) == 1 && ram != 0x1000000 && ram != 0x2000000);
    }
    SetStepText("Checking firmware version against flash version");
    const FirmwareCheck fits = CheckFirmwareFileVersion(*run.client, m_localPath);
    if (fits == FirmwareCheck::Incompatible) return SetFailure(kFirmwareMismatch);
    if (fits != FirmwareCheck::Compatible) return SetFailure(kConnectTimeout);
    ReadEthernet2Settings(*run.client, m_address, run.enet2);

    SetStepText("Creating command file");
    // The folders are made before any device file is touched. On failure, MakeInstallFolders has
    // already set the status.
    if (!MakeInstallFolders(run)) return;
    StartProgressHistory(run, versionText);

    run.session = OpenFtpSession(run.client.get());
    if (!run.session) return;
    // RAM is preserved before flash, because flash's Read command copies flash files into RAM,
    // where they would be listed with the RAM files.
    if (const int kept = PreserveFiles(run, false)) return SetFailure(kept);
    if (const int kept = PreserveFiles(run, true)) return SetFailure(kept);
    if (AbortSet()) return SetFailure(kAborted);

    // A bridge-only unit skips the direct upload. Otherwise only a refusal for room, from a server
    // that still answers, sends the install to the procedure; any other failed upload ends it
    // here.
    bool noRoom = run.bridgeOnly;
    if (!run.bridgeOnly) {
        SetStepText(Fill("Transferring firmware file %s ...", m_remoteName));
        run.imageSent = true;
        const FtpOutcome sent = run.session->UploadFile(m_remoteName, m_localPath);
        if (AbortSet()) return SetFailure(kAborted);
        if (!sent.Ok() && !RefusedForRoom(*run.session, sent))
            return EndUploadFailed(Fill("firmware file %s", m_remoteName), sent);
        noRoom = !sent.Ok();
    }
    if (noRoom && !RunBridgeProcedure(run, false, 0)) return;

    if (AbortSet()) return SetFailure(kAborted);
    // This check also runs after the firmware-file procedure, which returns once the real image is
    // uploaded.
    if (!SentImageIsOnDevice(run, m_localPath)) return;
    SetStepText("Creating command file");
    run.watch = WatchRestart(*run.client);
    const int exchanged =
        ExchangeCommandFile(*run.session, kKernel, true, Fill("Transferring firmware file %s ...", m_remoteName).c_str());
    // A command upload that failed for some reason other than room ends the install. A command
    // file kept empty, or refused for room, leads to the procedure in its command-file form.
    if (exchanged == kUploadFailed && !m_commandFileKeptEmpty && !RefusedForRoom(*run.session, m_commandUpload))
        return EndUploadFailed("command file", m_commandUpload);
    // In the command-file form, the procedure installs the image itself, so control goes on to the
    // reboot wait.
    if (exchanged == kUploadFailed || exchanged == kResponseEmpty) {
        if (!RunBridgeProcedure(run, true, exchanged)) return;
    } else if (exchanged != kSuccess && exchanged != kNotConfirmed) {
        return SetFailure(exchanged);
    } else {
        run.imageSent = false;  // the device took it and restarts into it
    }

    if (AbortSet()) return SetFailure(kAborted);
    SetStepText(Fill("Installing firmware file %s ...", m_remoteName));
    if (!Wait(2000)) return SetFailure(kAborted);
    // For these two unit types the install polls the power-up flag every 2 s, for at most 60 s,
    // until a read fails.
    if ((run.unitType == 225 || run.unitType == 226) && run.client) {
        // The device stops answering once it begins to restart.
        const std::uint32_t start = m_clock->Now();
        std::uint32_t flag = 0;
        while (ElapsedTicks(start, m_clock->Now()) < 60000 && run.client->ReadPowerUpClearFlag(&flag) == 1) {
            if (!Wait(2000)) return SetFailure(kAborted);
        }
    }
    // The client is dropped because the unit is restarting; AwaitRestart uses short connections of
    // its own.
    run.client.reset();
    const int waited = AwaitRestart(run.watch, [](std::uint32_t elapsed) {
        char text[96];
        // For example, 12345 ms of waiting shows "12.3 elapsed".
        std::snprintf(text, sizeof text, "Install firmware successful. Waiting for reboot - %.1f elapsed",
                      elapsed / 1000.0);
        return std::string(text);
    });
    if (waited < 0) return SetFailure(kAborted);
    // A reboot that was not seen within kRebootWaitMs ends with 17.
    if (waited == 0) return SetFailure(kRestartNotConfirmed);

    if (!OpenInstallClient(run)) {
        SetStepText("Could not re-establish communication after firmware install");
        return SetFailure(kConnectTimeout);
    }
    // A failed time sync is pended, not fatal: the restore steps still run.
    if (m_syncTime) {
        SetStepText("Synchronizing device time to PC time");
        const int synced = WritePcTimeToDevice(*run.client);
        if (synced != 1) {
            const std::string text = "Synchronizing device time to PC time failed: 0x" + HexNumber(static_cast<unsigned>(synced));
            SetStepText(text);
            run.Pend(kGeneralFailure, text);
        } else if (!Wait(500)) {
            return SetFailure(kAborted);
        }
    }
    if (m_settings.preserveFlashFiles || m_settings.preserveRamFiles) {
        std::string text;
        // A restore failure is pended as 6 when FTP could not start, else as 2, with its first
        // failure text.
        if (const int restored = RestoreFiles(run, text)) run.Pend(restored == kFtpFailure ? kFtpFailure : kGeneralFailure, text);
        if (AbortSet()) return SetFailure(kAborted);
    }
    // The settings are written back whenever they were present and at another address, even when
    // the procedure never cleared them. The saved file is unlinked on success.
    if (run.enet2.present && !run.enet2.sameAddress) {
        SetStepText("Enet2 settings being restored");
        if (WriteEthernet2Settings(run.client.get(), run.enet2.ip, run.enet2.mask, run.enet2.gateway, run.enet2.dns) ==
            1) {
            ::unlink((run.unitFolder + "/" + kEnet2File).c_str());
            run.enet2Cleared = false;
        } else {
            SetStepText("Restore Enet2 settings failed");
            run.Pend(kGeneralFailure, "Restore Enet2 settings failed");
        }
    }
    // The first pended failure becomes the result, so a run whose every step completed can still
    // report it.
    if (run.pendingStatus != kSuccess) return SetStatus(run.pendingStatus, run.pendingText);
    SetStatus(kSuccess, "Firmware install succeeded");
}

void CFileManager::RecoverAfterFailure(InstallRun& run) {
    // The failure's result, step text and error detail are saved first and put back at the end.
    // The restore's own texts and results must not replace them.
    const int failure = m_result;
    // The failure's own texts: the restore's steps and its "Save" response must not replace them.
    std::string failureText;
    std::string failureDetail;
    {
        std::lock_guard lock(m_lock);
        failureText = m_stepText;
        failureDetail = m_errorDetail;
    }
    // The image must not take the room the copies need.
    if (run.session) run.session->Delete(m_remoteName);
    run.client.reset();
    // No restore is tried after an abort, or when the unit cannot be reached again. The copies
    // then stay on the computer.
    if (!AbortSet() && OpenInstallClient(run)) {
        std::string ignored;
        RestoreFiles(run, ignored);
        // The Enet2 settings are written back only if the procedure had zeroed them.
        if (run.enet2Cleared &&
            WriteEthernet2Settings(run.client.get(), run.enet2.ip, run.enet2.mask, run.enet2.gateway, run.enet2.dns) ==
                1) {
            ::unlink((run.unitFolder + "/" + kEnet2File).c_str());
        }
    }
    m_result = failure;
    SetStepText(failureText);
    // The lock is held until return, which guards the write to m_errorDetail.
    std::lock_guard lock(m_lock);
    m_errorDetail = failureDetail;
}

void CFileManager::InstallFirmware() {
    InstallRun run;
    InstallSteps(run);
    // A run that left m_result at kBusy set no result of its own, and it counts as a general
    // failure.
    if (m_result == kBusy) m_result = kGeneralFailure;
    // Recovery runs only for a failure after device files were removed, when no restore has run
    // yet and no abort is set.
    if (m_result != kSuccess && run.deviceFilesRemoved && !run.restoreAttempted && !AbortSet())
        RecoverAfterFailure(run);
    // When copies are left, their folder is added to the final step text so the user can find
    // them.
    if (m_result != kSuccess && run.CopiesRemain()) {
        std::string text;
        {
            std::lock_guard lock(m_lock);
            text = m_stepText;
        }
        SetStepText(text + " - preserved files are in " + run.unitFolder);
    }
    // Closing: the image is not left taking room on the device, also when the install was
    // aborted after its upload began (an abort that comes later ends at once).
    if (run.session) {
        // After an abort the image is deleted only if imageSent marks one that may still be on the
        // device.
        if (!AbortSet() || run.imageSent) DeleteUploaded(*run.session);
        run.session.reset();
    }
    run.client.reset();
    // Clearing the log path ends the progress history for this install.
    SetLogPath("");
}
