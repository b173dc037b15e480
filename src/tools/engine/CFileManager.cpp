/*
 * Runs FTP-based device operations one at a time on a single background worker thread. A Start
 * method runs on the caller's thread: it refuses while the worker is missing or busy, checks and
 * stores its arguments in members, and queues an operation number. WorkerLoop picks the number up,
 * runs it through RunOperation, and then publishes m_result as the status that GetStatus returns.
 * Step text, status, error detail and file names are shared with polling callers under m_lock, and
 * m_abort is handed to each FTP session so long waits can stop. Device commands go through a file
 * exchange: upload a command file, poll the listing for a response file, download it into a
 * private temporary folder, and check its "Result:" line.
 */
#include "tools/engine/CFileManager.h"

#include <stdlib.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <system_error>

#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/DeviceProbes.h"
#include "memmap/client/TlvFrellIoMemMap.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "platform/UiHooks.h"

namespace {

// The command goes up under this fixed name. The device's answer is looked for by the response
// name, matched as a substring of each listed name.
constexpr const char* kCommandFile = "commandfile";
constexpr const char* kResponseFile = "commandfileresponse";
// Response lines longer than this are split into pieces of at most 259 characters, each judged on
// its own. For example, a 300-character line gives a 259-character piece and a 41-character piece.
constexpr std::size_t kMaxResponseLine = 259;
// A response is a few lines; a device's answer is not let fill the disk.
constexpr std::uint64_t kMaxResponseBytes = 1024 * 1024;

// Only the first "%s" is replaced, and a format without one comes back unchanged. Because this is
// not printf, a '%' inside the inserted path is copied as it is.
std::string Format(const char* format, const std::string& a) {
    std::string out(format);
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, a);
    return out;
}

// Formats a value as "0x" plus uppercase hex digits, so 28 becomes "0x1C". Sixteen bytes hold
// "0x", eight digits and the NUL.
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

bool HasControlCharacter(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and DEL are refused; bytes from 0x80 up pass.
        return b < 0x20 || b == 0x7F;
    });
}

// A remote name becomes part of an FTP command: no control character, not empty, not a folder.
bool IsValidRemoteName(const std::string& name) {
    return !name.empty() && name.back() != '/' && !HasControlCharacter(name);
}

// The part of a local path behind its last '/', '\' or ':'.
std::string RemoteNameOf(const std::string& path) {
    // For example, "C:\fw\img.bin" gives "img.bin", while "dir/" gives an empty name that
    // IsValidRemoteName then rejects.
    const std::size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool EndsWith(const std::string& text, const char* tail) {
    const std::string t(tail);
    // The comparison is case-sensitive, so ".KVO" does not match ".kvo".
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// 14 when the file does not open for reading or is no regular file, 15 when it does not close,
// else 0; reason says why.
int CheckLocalFile(const std::string& path, std::string& reason) {
    const int fd = platform::OpenRegularFile(path, reason);
    if (fd < 0) {
        reason = "Cannot read " + path + ": " + reason;
        return CFileManager::kLocalOpen;
    }
    // The file is opened only to prove it can be read, then closed at once; the upload opens it
    // again later.
    if (::close(fd) == 0) return 0;
    reason = "Closing " + path + " failed: " + std::strerror(errno);
    return CFileManager::kLocalFile;
}

std::string FormatEntry(const FtpListEntry& e, std::int64_t size) {
    char text[64];
    // Appends the size and the time stamp to the name as ", size, year/mm/dd hh:mm:ss".
    // ReadFilenames passes -1 for a size it could not learn, which shows as ", -1, ".
    std::snprintf(text, sizeof text, ", %d, %d/%2.2d/%2.2d %2.2d:%2.2d:%2.2d",
                  static_cast<int>(static_cast<std::uint32_t>(size)), e.year, e.month, e.day, e.hour,
                  e.minute, e.second);
    return e.name + text;
}

}  // namespace

CFileManager::CFileManager(CFileManagerSettings settings) : m_settings(std::move(settings)) {
    // Global FTP setup happens before any session can exist.
    FtpSession::GlobalInit();
    m_clock = m_settings.clock ? m_settings.clock : &platform::RealClock();
    // A single function-local silent hooks object serves every instance and lives until the
    // program ends, so the stored pointer stays valid.
    static platform::SilentUiHooks silent;
    m_ui = m_settings.ui ? m_settings.ui : &silent;

    std::error_code ec;
    std::string parent = m_settings.temporaryParent;
    // When temp_directory_path fails, it returns an empty path. No folder and no worker are then
    // made, so every Start returns kNotInitialized.
    if (parent.empty()) parent = std::filesystem::temp_directory_path(ec).string();
    std::string pattern = parent + "/varnel-transfer-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, which works because data() gives a writable buffer.
    if (!parent.empty() && ::mkdtemp(pattern.data())) {  // mkdtemp makes it 0700
        m_tempFolder = pattern;
        try {
            // The worker starts only after the folder exists. If the thread cannot be created,
            // m_workerRunning stays false and CanStart refuses every operation.
            m_worker = std::thread([this] { WorkerLoop(); });
            m_workerRunning = true;
        } catch (const std::system_error&) {
            m_workerRunning = false;
        }
    }
}

CFileManager::~CFileManager() {
    if (m_workerRunning) {
        // Abort is set first so a running operation leaves its FTP waits. m_quit is then set under
        // the queue mutex so the worker's wait predicate cannot miss it. The join comes before the
        // worker's temporary folder is removed.
        m_abort = true;
        {
            std::lock_guard lock(m_queueMutex);
            m_quit = true;
        }
        m_queued.notify_all();
        m_worker.join();
    }
    m_settings.fallbackLogin.Clear();
    if (!m_tempFolder.empty()) {
        std::error_code ec;
        // Removal errors are swallowed through ec.
        std::filesystem::remove_all(m_tempFolder, ec);
    }
}

// --- starting ------------------------------------------------------------------------------

bool CFileManager::CanStart(int& result) const {
    if (!m_workerRunning) {
        result = kNotInitialized;
        return false;
    }
    if (m_busy) {
        result = kBusy;
        return false;
    }
    return true;
}

int CFileManager::Queue(int operation) {
    // m_busy is set before the operation is published, so a second Start is refused. Status is set
    // to kBusy under m_lock, so a poll right after Start never sees the previous result.
    m_busy = true;
    {
        std::lock_guard lock(m_lock);
        m_status = kBusy;
    }
    SetStepText("Initializing");
    // An abort left over from the previous run is cleared before the new operation can start.
    m_abort = false;
    {
        std::lock_guard lock(m_queueMutex);
        // The number is written under the queue mutex before the notify, so the worker cannot
        // check its predicate between the write and the wakeup.
        m_operation = operation;
    }
    m_queued.notify_all();
    return kSuccess;
}

// Every start: refused while the worker is missing or busy, then the operation's own checks and
// arguments (take returns kSuccess or the refusal; it stores nothing before its checks pass),
// then the device's road, then the queue.
int CFileManager::Start(int operation, const std::string& ip, int port, int timeoutMs,
                        const std::function<int()>& take) {
    int result = 0;
    if (!CanStart(result)) return result;
    {
        std::lock_guard lock(m_lock);
        // The local reason is cleared for each start, so the texts for statuses 14 and 15 describe
        // only this start's local file.
        m_localReason.clear();
    }
    if (take) {
        // A refusal returns before the address, port and timeout are touched, and nothing is
        // queued.
        if (const int refused = take(); refused != kSuccess) return refused;
    }
    // These members are written while the worker is idle and read by it only after Queue.
    m_address = ip;
    m_port = port;
    m_timeoutMs = timeoutMs;
    return Queue(operation);
}

void CFileManager::ClearErrorDetail() {
    std::lock_guard lock(m_lock);
    m_errorDetail.clear();
}

int CFileManager::StartInstallFirmware(const std::string& ip, const std::string& firmwarePath,
                                       int installTimeoutMs, int port, int timeoutMs, bool syncTime) {
    return Start(kInstallFirmware, ip, port, timeoutMs, [&] {
        const std::string remote = RemoteNameOf(firmwarePath);
        std::string reason;
        // Checks run in order: the remote name, then the local file, then the size. A size that
        // cannot be read, or falls outside the image bounds, gives kInvalidFileType.
        if (!IsValidRemoteName(remote)) return int{kInvalidFileType};
        // KeepLocalReason stores why the file failed and passes on 14 or 15.
        if (const int check = CheckLocalFile(firmwarePath, reason)) return KeepLocalReason(check, reason);
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(firmwarePath, ec);
        if (ec || static_cast<std::int64_t>(bytes) < kMinimumImageBytes ||
            static_cast<std::int64_t>(bytes) > kMaximumImageBytes)
            return int{kInvalidFileType};
        m_localPath = firmwarePath;
        m_remoteName = remote;
        m_installTimeoutMs = installTimeoutMs;
        m_syncTime = syncTime;
        // Clearing the old detail means status 7 falls back to the lack-of-room text unless this
        // run records a cause.
        ClearErrorDetail();
        return int{kSuccess};
    });
}

int CFileManager::StartInstallModuleFirmware(const std::string& ip, const std::string& firmwarePath,
                                             int modulePosition, int port, int timeoutMs) {
    return Start(kInstallModuleFirmware, ip, port, timeoutMs, [&] {
        const std::string remote = RemoteNameOf(firmwarePath);
        std::string reason;
        // The name and position become one comma-separated command line.
        if (!EndsWith(firmwarePath, ".kvo") || !IsValidRemoteName(remote) ||
            remote.find(',') != std::string::npos) {
            return int{kInvalidFileType};
        }
        if (const int check = CheckLocalFile(firmwarePath, reason)) return KeepLocalReason(check, reason);
        m_localPath = firmwarePath;
        m_remoteName = remote;
        m_modulePosition = modulePosition;
        ClearErrorDetail();
        return int{kSuccess};
    });
}

int CFileManager::StartInstallIoCoprocessorFirmware(const std::string& ip, const std::string& firmwarePath,
                                                    int port, int timeoutMs) {
    return Start(kInstallIoCoprocessorFirmware, ip, port, timeoutMs, [&] {
        const std::string remote = RemoteNameOf(firmwarePath);
        std::string reason;
        if (!EndsWith(firmwarePath, ".bin") || !IsValidRemoteName(remote)) return int{kInvalidFileType};
        if (const int check = CheckLocalFile(firmwarePath, reason)) return KeepLocalReason(check, reason);
        m_localPath = firmwarePath;
        m_remoteName = remote;
        ClearErrorDetail();
        return int{kSuccess};
    });
}

int CFileManager::StartReadFilenames(const std::string& ip, int port, int timeoutMs) {
    return Start(kReadFilenames, ip, port, timeoutMs, [&] {
        // The list is emptied under m_lock, so GetFileNames during the run returns nothing stale.
        std::lock_guard lock(m_lock);
        m_fileNames.clear();
        return int{kSuccess};
    });
}

// The remote name of a file operation: checked, then stored.
int CFileManager::TakeRemoteName(const std::string& remoteName) {
    if (!IsValidRemoteName(remoteName)) return kInvalidFileType;
    m_remoteName = remoteName;
    return kSuccess;
}

int CFileManager::StartReadFile(const std::string& ip, const std::string& remoteName,
                                const std::string& localPath, int port, int timeoutMs) {
    return Start(kReadFile, ip, port, timeoutMs, [&] {
        const int taken = TakeRemoteName(remoteName);
        // The local path is stored only when the name was accepted.
        if (taken == kSuccess) m_localPath = localPath;
        return taken;
    });
}

int CFileManager::StartWriteFile(const std::string& ip, const std::string& localPath,
                                 const std::string& remoteName, int port, int timeoutMs, bool saveToFlash,
                                 bool restart) {
    return Start(kWriteFile, ip, port, timeoutMs, [&] {
        const int taken = TakeRemoteName(remoteName);
        if (taken != kSuccess) return taken;
        m_localPath = localPath;
        m_saveToFlash = saveToFlash;
        m_restart = restart;
        return taken;
    });
}

int CFileManager::StartDeleteFile(const std::string& ip, const std::string& remoteName, int port,
                                  int timeoutMs) {
    return Start(kDeleteFile, ip, port, timeoutMs, [&] { return TakeRemoteName(remoteName); });
}

int CFileManager::StartSaveToFlash(const std::string& ip, int port, int timeoutMs) {
    // The flash commands need no arguments, so no take callback is passed, and Start skips the
    // step when take is empty.
    return Start(kSaveToFlash, ip, port, timeoutMs);
}

int CFileManager::StartClearFlash(const std::string& ip, int port, int timeoutMs) {
    return Start(kClearFlash, ip, port, timeoutMs);
}

int CFileManager::StartReadFromFlash(const std::string& ip, int port, int timeoutMs) {
    return Start(kReadFromFlash, ip, port, timeoutMs);
}

// --- status ---------------------------------------------------------------------------------

int CFileManager::GetStatus(std::string* stepText) const {
    // Without a worker, kNotInitialized is returned whatever m_status holds, and the step text is
    // left untouched.
    if (!m_workerRunning) return kNotInitialized;
    std::lock_guard lock(m_lock);
    if (stepText) *stepText = m_stepText;
    return m_status;
}

std::string CFileManager::GetStatusText(int status) const {
    switch (status) {
    case 0: return "Success";
    case 1: return "Busy";
    case 2: return "General failure";
    case 3: return "Object failed to initialize";
    case 4: return "Timeout while attempting to connect to device.";
    case 5: return "Attempt to open FTP session failed";
    case 6: return "General FTP failure";
    case 7: {
        // GetErrorDetail takes m_lock itself, so it is called here before any lock is held.
        const std::string detail = GetErrorDetail();
        return detail.empty() ? "FTP transfer failed. Probable cause - not enough file space"
                              : "FTP transfer failed. " + detail;
    }
    case 8: return "Failure during FTP transfer";
    case 9: return "Failure during FTP delete";
    case 10: return "Could not access 'Response' file";
    case 11: return "'Response' file states error";
    case 12: return "Async command aborted before completion";
    case 13: return "Invalid filetype";
    case 14:
    case 15: {
        std::string text =
            status == 14 ? "Could not open local file" : "Error acting on local file (other than open file)";
        // The lock covers only the read of m_localReason, which the caller's thread writes through
        // KeepLocalReason.
        std::lock_guard lock(m_lock);
        if (!m_localReason.empty()) text += ". " + m_localReason;
        return text;
    }
    case 16: return "No files found";
    case 17: return "Firmware update completed, but restart could not be confirmed";
    case 18: return "Firmware type does not match the unit type";
    case 19: return "'Response' file is empty. Probable cause - not enough file space";
    case 20:
        return "Attempt to use bridge firmware failed. Please see the knowledge base article on the "
               "bridge firmware procedure on the support web site.";
    case 21: return "Firmware update failed! This device requires firmware 9.5g or later.";
    case 22: return "Could not re-establish communication after Reset To Defaults";
    case 23: return "Could not re-establish communication after Cycle Power To Brain";
    case 24: return "Re-initialize FTP after Reset brain to defaults failed";
    case 25: return "Command sent, but not confirmed - the device may be restarting";
    default: return "Unknown status";
    }
}

std::string CFileManager::GetErrorDetail() const {
    std::lock_guard lock(m_lock);
    return m_errorDetail;
}

void CFileManager::GetFileNames(std::vector<std::string>& names) const {
    std::lock_guard lock(m_lock);
    // The caller gets a copy made under the lock, never a reference into the worker's list.
    names = m_fileNames;
}

void CFileManager::SetLogPath(const std::string& path) {
    std::lock_guard lock(m_lock);
    m_logPath = path;
}

void CFileManager::SetStepText(const std::string& text) {
    std::lock_guard lock(m_lock);
    // A line is written only when a log path is set and the text changed. The file is opened in
    // append mode and closed again for each line, so no handle stays open between steps.
    if (!m_logPath.empty() && text != m_stepText) {
        if (FILE* log = std::fopen(m_logPath.c_str(), "ab")) {
            timeval now{};
            ::gettimeofday(&now, nullptr);
            std::tm local{};
            const std::time_t seconds = now.tv_sec;
            localtime_r(&seconds, &local);
            // Each line starts with local time as HH:MM:SS:mmm, with milliseconds taken from
            // tv_usec / 1000, followed by two spaces and the text.
            std::fprintf(log, "%02d:%02d:%02d:%03d  ", local.tm_hour, local.tm_min, local.tm_sec,
                         static_cast<int>(now.tv_usec / 1000));
            std::fwrite(text.data(), 1, text.size(), log);
            std::fputc('\n', log);
            std::fclose(log);
        }
    }
    // The text is stored even when it is unchanged or the log could not be opened.
    m_stepText = text;
}

int CFileManager::KeepLocalReason(int status, const std::string& reason) {
    std::lock_guard lock(m_lock);
    m_localReason = reason;
    return status;
}

int CFileManager::LocalFailure(const FtpOutcome& outcome) {
    return KeepLocalReason(outcome.localFailure, outcome.localReason);
}

int CFileManager::UploadFailure(const std::string& what, const FtpOutcome& sent, bool forRoom) {
    // A failure on the local side reports that local status and reason instead of an upload
    // failure.
    if (sent.localFailure != FtpOutcome::kNone) return LocalFailure(sent);
    std::string detail;
    // A refusal for lack of room leaves the detail empty, so the status 7 text names the probable
    // lack of file space.
    if (!forRoom) {
        // A transfer that dropped or was refused for another reason is no lack of room.
        std::string cause = sent.replyText;
        if (cause.empty()) {
            // Without reply text from the server, libcurl's text for the code is used, with the
            // reply number when it is 400 or more. This gives, for example, "The file did not
            // reach the device (..., reply 550)."
            cause = curl_easy_strerror(sent.code);
            if (sent.reply >= 400) cause += ", reply " + std::to_string(sent.reply);
        }
        detail = "The " + what + " did not reach the device (" + cause + ").";
    }
    std::lock_guard lock(m_lock);
    m_errorDetail = detail;
    return kUploadFailed;
}

void CFileManager::DeleteUploaded(FtpSession& session) {
    if (AbortSet()) {
        session.DeleteWhileClosing(m_remoteName);
    } else {
        session.Delete(m_remoteName);
    }
}

void CFileManager::SetStatus(int status, const std::string& text) {
    SetStepText(text);
    // The status reaches callers only when WorkerLoop publishes m_result after the operation ends.
    m_result = status;
}

bool CFileManager::Wait(std::uint32_t ms) {
    // Sleeps in steps of at most 50 ms and checks for abort before each, so Wait(500) sleeps about
    // ten times. It returns false as soon as an abort is seen.
    const std::uint32_t start = m_clock->Now();
    for (;;) {
        if (AbortSet()) return false;
        const std::uint32_t elapsed = ElapsedTicks(start, m_clock->Now());
        if (elapsed >= ms) return true;
        m_clock->Sleep(std::min<std::uint32_t>(ms - elapsed, 50));
    }
}

// --- worker ---------------------------------------------------------------------------------

void CFileManager::WorkerLoop() {
    for (;;) {
        int operation = kNoOperation;
        {
            std::unique_lock lock(m_queueMutex);
            // Wakes only for quit or for a queued operation; spurious wakeups go back to waiting.
            m_queued.wait(lock, [this] { return m_quit.load() || m_operation.load() != kNoOperation; });
            // Quit wins over an operation queued at the same time.
            if (m_quit) break;
            operation = m_operation;
        }
        RunOperation(operation);
        {
            std::lock_guard lock(m_lock);
            // The result, the cleared operation and the released busy flag change together under
            // m_lock. A poll therefore sees either busy or the final status.
            m_status = m_result;
            m_operation = kNoOperation;
            m_busy = false;
        }
    }
}

void CFileManager::RunOperation(int operation) {
    // Operations report through SetStatus and SetFailure into m_result, which starts as kBusy.
    m_result = kBusy;
    try {
        switch (operation) {
        case kInstallFirmware: InstallFirmware(); break;
        case kInstallModuleFirmware:
            InstallModuleKind(kModuleKernel, "module firmware file", "Module firmware install succeeded");
            break;
        case kInstallIoCoprocessorFirmware:
            InstallModuleKind(kIoKernel, "I/O Coprocessor firmware file", "I/O Coprocessor firmware install succeeded");
            break;
        case kReadFilenames: ReadFilenames(); break;
        case kReadFile: ReadFile(); break;
        case kWriteFile: WriteFile(); break;
        case kDeleteFile: DeleteFile(); break;
        case kSaveToFlash: FlashCommand(kSave, "Saving files to Flash", "Save to Flash succeeded"); break;
        case kClearFlash: FlashCommand(kClear, "Clearing files from Flash", "Clear Flash succeeded"); break;
        case kReadFromFlash:
            FlashCommand(kRead, "Copying files from Flash into RAM", "Read from Flash succeeded");
            break;
        default: SetStatus(kGeneralFailure, "Unknown operation"); break;
        }
    } catch (const std::bad_alloc&) {
        SetStatus(kGeneralFailure, "Out of memory");
    } catch (const std::filesystem::filesystem_error& e) {
        SetStatus(kGeneralFailure, std::string("Local file system error: ") + e.code().message());
    } catch (const std::exception& e) {
        SetStatus(kGeneralFailure, std::string("Unexpected error: ") + e.what());
    }
    // Every exit ends with a final status, so that a polling caller sees the end.
    if (m_result == kBusy) m_result = kGeneralFailure;
}

FtpSessionOptions CFileManager::SessionOptions() const {
    FtpSessionOptions options;
    options.host = m_address;
    options.port = m_settings.ftpPort;
    options.active = m_settings.ftpActive;
    // The timeout never goes below kMinimumFtpTimeoutMs. The abort pointer lets the session see
    // m_abort while it waits.
    options.timeoutMs = std::max(m_timeoutMs, kMinimumFtpTimeoutMs);
    options.abort = &m_abort;
    return options;
}

std::unique_ptr<FtpSession> CFileManager::OpenFtpSession(TlvFrellIoMemMap* client) {
    // Kept as the device expects it: an FTP session starts with its power-up flag cleared.
    if (client) {
        ClearPowerUpFlag(*client);
    } else {
        ClearDevicePowerUpFlag(m_settings.access, *m_ui, m_address.c_str(), m_port, m_timeoutMs);
    }
    DeviceLogin login;  // lives only as long as this opening
    // The login starts from the fallback credentials, and the device read that follows may replace
    // them.
    login.Set(m_settings.fallbackLogin.user, m_settings.fallbackLogin.password);
    const int read = client ? ReadLoginArea(*client, login)
                            : ReadDeviceLogin(m_settings.access, *m_ui, m_address.c_str(), m_port, m_timeoutMs, login);
    // Only the read results 1 and 0xE005 go on; any other value is reported as a connect timeout.
    if (read != 1 && read != 0xE005) {
        SetFailure(kConnectTimeout);
        return nullptr;
    }
    SetStepText("Opening FTP session");
    auto session = std::make_unique<FtpSession>(SessionOptions(), login.UserName(), login.Password());
    // The local copy of the credentials is cleared once they are handed to the session.
    login.Clear();
    const CURLcode connected = session->Connect();
    // A session that failed to initialize counts as a connect timeout. Any other connect failure
    // counts as aborted if the session saw the abort, and as a failed session otherwise.
    if (connected == CURLE_FAILED_INIT) {
        SetFailure(kConnectTimeout);
        return nullptr;
    }
    if (connected != CURLE_OK) {
        SetFailure(session->AbortSeen() ? kAborted : kSessionFailed);
        return nullptr;
    }
    return session;
}

int CFileManager::GetFtpFileNames(FtpSession& session, std::vector<FtpListEntry>& files) {
    files.clear();
    std::vector<FtpListEntry> entries;
    const CURLcode listed = session.List(entries);
    // Abort is checked before the listing's result, so an aborted listing reports kAborted.
    if (AbortSet()) return kAborted;
    if (listed != CURLE_OK) return kFtpFailure;
    for (auto& entry : entries) {
        if (!entry.isDirectory) files.push_back(std::move(entry));
    }
    // Directories are dropped. An empty result is kNoFiles, which ExchangeCommandFile treats as
    // "no response yet" rather than as a failure.
    return files.empty() ? kNoFiles : kSuccess;
}

std::string CFileManager::CommandLine(CommandKind kind) const {
    switch (kind) {
    // Each command is one LF-ended line. A module install, for example, sends "ModKrn img.kvo,
    // 3\n".
    case kKernel: return "Krn " + m_remoteName + "\n";
    case kSave: return "Save\n";
    case kClear: return "Clr\n";
    case kRead: return "Read\n";
    case kModuleKernel: return "ModKrn " + m_remoteName + ", " + std::to_string(m_modulePosition) + "\n";
    case kIoKernel: return "IoKrn " + m_remoteName + "\n";
    }
    return {};
}

int CFileManager::ExchangeCommandFile(FtpSession& session, CommandKind kind, bool rebootCountsAsSuccess,
                                      const char* stepText) {
    // The previous exchange's upload outcome and empty-file mark are cleared before this one
    // starts.
    m_commandUpload = {};
    m_commandFileKeptEmpty = false;
    // The result of the delete is ignored; a missing response file is normal here.
    session.Delete(kResponseFile);  // an old response must not be taken for the new one
    SetStepText("Transferring commandfile");
    // The extra step text, when given, replaces the generic one straight away.
    if (stepText) SetStepText(stepText);
    const FtpOutcome sent = session.UploadBytes(kCommandFile, CommandLine(kind));
    if (AbortSet()) return kAborted;
    if (!sent.Ok()) {
        m_commandUpload = sent;
        // Records the failure detail; this path then returns kUploadFailed.
        UploadFailure("command file", sent, sent.RefusedForRoom());
        SetStepText("Transferring commandfile commandfile failed - last error = " + Hex(sent.code));
        return kUploadFailed;
    }
    SetStepText("Waiting for response file to be generated");

    const std::uint32_t start = m_clock->Now();
    std::string found;
    bool firstPass = true;
    for (;;) {
        std::vector<FtpListEntry> files;
        const int listed = GetFtpFileNames(session, files);
        // When a reboot counts as success, a failed listing is read as the device restarting, and
        // the result is kNotConfirmed.
        if (listed == kFtpFailure && rebootCountsAsSuccess) {
            SetStepText("GetFilenames call failed with FM_SC_FTP_FAIL. Assume brain is rebooting, so return "
                        "FM_SC_NOT_CONFIRMED.");
            return kNotConfirmed;
        }
        if (listed != kSuccess && listed != kNoFiles) {
            SetStepText("GetFilenames call failed with error " + std::to_string(listed) +
                        ". Not returning FM_SC_SUCCESS, returning " + std::to_string(listed) + ".");
            return listed;
        }
        for (const auto& file : files) {
            // Any listed name containing the response name counts, and the first such name is
            // used.
            if (file.name.find(kResponseFile) != std::string::npos) {
                found = file.name;
                break;
            }
        }
        if (!found.empty()) {
            SetStepText("commandfileresponse found");
        } else if (firstPass && !files.empty()) {
            // A command file the device kept with no byte in it: the device had no room for it.
            for (const auto& file : files) {
                if (file.name.find(kCommandFile) == std::string::npos) continue;
                // This check runs only on the first pass and only while no response is listed. The
                // size comes from the listing or, if missing, from a separate size query.
                const std::optional<std::int64_t> size = file.size ? file.size : session.Size(file.name);
                if (size && *size == 0) {
                    m_commandFileKeptEmpty = true;
                    // With no detail stored, the status 7 text names the lack of file space.
                    ClearErrorDetail();  // the status text names the lack of room
                    return kUploadFailed;
                }
            }
        }
        firstPass = false;
        if (AbortSet()) return kAborted;
        if (!found.empty()) break;
        // The deadline is checked both before and after each 10 ms sleep, so the wait never sleeps
        // past it without returning kNoResponse.
        if (ElapsedTicks(start, m_clock->Now()) >= kResponseWaitMs) return kNoResponse;
        m_clock->Sleep(10);
        if (ElapsedTicks(start, m_clock->Now()) >= kResponseWaitMs) return kNoResponse;
    }

    // Each exchange downloads into a newly numbered file in the private folder, such as
    // commandfileresponse1 and then commandfileresponse2, so an earlier copy is never read again.
    const std::string local = m_tempFolder + "/" + kResponseFile + std::to_string(++m_exchanges);
    SetStepText("Uploading " + found + " on device to " + local + " on computer");
    FtpOutcome got = session.Download(found, local, true, kMaxResponseBytes);
    if (!got.Ok() && !AbortSet()) {
        SetStepText(Format("Second try. Uploading commandfileresponse on device to %s on computer", local));
        // The second try asks for the fixed response name instead of the listed one. Both
        // downloads are capped at kMaxResponseBytes.
        got = session.Download(kResponseFile, local, true, kMaxResponseBytes);
    }
    if (AbortSet()) return kAborted;
    if (!got.Ok()) {
        SetStepText("FtpGetFile(commandfileresponse) failed - last error = " + Hex(got.code) + ". Returning " +
                    (rebootCountsAsSuccess ? "FM_SC_NOT_CONFIRMED." : "FM_SC_FTP_DOWNLOAD."));
        return rebootCountsAsSuccess ? kNotConfirmed : kDownloadFailed;
    }
    // The device's response file is deleted only after a successful download.
    session.Delete(kResponseFile);
    return ValidateResponseFile(local);
}

int CFileManager::ValidateResponseFile(const std::string& path) {
    SetStepText(Format("Validating response file %s", path));
    std::string bytes;
    std::string reason;
    if (!platform::ReadRegularFile(path, bytes, reason, kMaxResponseBytes)) {
        SetStepText(Format("Error opening response file %s. Returning FM_SC_LOCAL_FILE_OPEN", path));
        return kLocalOpen;
    }
    // An empty file stays kResponseEmpty. Any line at all makes the result an error unless some
    // line holds "Result: Command completed".
    int result = kResponseEmpty;
    // Lines as a line-by-line read takes them: through the LF, at most kMaxResponseLine
    // characters, a NUL ending the text of one.
    for (std::string_view rest = bytes; !rest.empty();) {
        const std::size_t newline = rest.find('\n');
        const std::size_t length = std::min(newline == std::string_view::npos ? rest.size() : newline + 1, kMaxResponseLine);
        std::string text(rest.substr(0, length));
        rest.remove_prefix(length);
        // The piece is cut at its first NUL, as a C-string read would end it.
        text.resize(std::strlen(text.c_str()));
        result = kResponseError;
        if (text.compare(0, 7, "Result:") == 0) {
            // The detail keeps the "Result:" line without its line ending. A later "Result:" line
            // replaces an earlier one, and a success line stops the scan.
            text = text.substr(0, text.find_first_of("\r\n"));
            {
                std::lock_guard lock(m_lock);
                m_errorDetail = text;
            }
            if (text.find("Result: Command completed") != std::string::npos) {
                result = kSuccess;
                break;
            }
        }
    }
    // Only a successful response is removed. Failed ones stay in the temporary folder until the
    // destructor removes it.
    if (result == kSuccess) std::remove(path.c_str());
    return result;
}

// --- operations -----------------------------------------------------------------------------

void CFileManager::InstallModuleKind(CommandKind kind, const std::string& image, const char* successText) {
    SetStepText("Creating command file");
    auto session = OpenFtpSession(nullptr);
    if (!session) return;
    if (AbortSet()) return SetFailure(kAborted);
    int failure = kSuccess;
    SetStepText("Transferring " + image);
    const FtpOutcome sent = session->UploadFile(m_remoteName, m_localPath);
    if (AbortSet()) {
        failure = kAborted;
    } else if (!sent.Ok()) {
        failure = UploadFailure(image, sent, sent.RefusedForRoom());
    } else {
        SetStepText("Installing " + image + " " + m_remoteName);
        // Reboot does not count as success here, so a failed listing or download is reported as it
        // is.
        failure = ExchangeCommandFile(*session, kind, false);
        // An abort arriving just after a successful exchange is still reported as aborted.
        if (failure == kSuccess && AbortSet()) failure = kAborted;
    }
    // The image is not left taking room on the device, whatever the outcome.
    DeleteUploaded(*session);
    // The uploaded image has already been deleted by this point, whatever the outcome.
    if (failure != kSuccess) return SetFailure(failure);
    SetStatus(kSuccess, successText);
}

void CFileManager::ReadFilenames() {
    auto session = OpenFtpSession(nullptr);
    if (!session) return;
    if (AbortSet()) return SetFailure(kAborted);
    SetStepText("Reading all filenames from I/O unit");
    std::vector<FtpListEntry> files;
    const int listed = GetFtpFileNames(*session, files);
    if (listed != kSuccess) return SetFailure(listed);
    std::vector<std::string> names;
    for (const auto& file : files) {
        std::optional<std::int64_t> size = file.size;
        // When the listing gave no size, a separate query asks for it. A size that stays unknown
        // prints as -1.
        if (!size) size = session->Size(file.name);
        if (AbortSet()) return SetFailure(kAborted);
        names.push_back(FormatEntry(file, size.value_or(-1)));
    }
    {
        std::lock_guard lock(m_lock);
        m_fileNames = std::move(names);
    }
    SetStatus(kSuccess, "Read filenames succeeded");
}

void CFileManager::ReadFile() {
    auto session = OpenFtpSession(nullptr);
    if (!session) return;
    if (AbortSet()) return SetFailure(kAborted);
    SetStepText("Transferring file");
    const FtpOutcome got = session->Download(m_remoteName, m_localPath, false);
    if (AbortSet()) return SetFailure(kAborted);
    // A local failure reports its own status and reason; any other failure is kDownloadFailed.
    if (!got.Ok()) return SetFailure(got.localFailure != FtpOutcome::kNone ? LocalFailure(got) : kDownloadFailed);
    SetStatus(kSuccess, "Read file succeeded");
}

void CFileManager::WriteFile() {
    auto session = OpenFtpSession(nullptr);
    if (!session) return;
    if (AbortSet()) return SetFailure(kAborted);
    SetStepText("Writing file");
    const FtpOutcome sent = session->UploadFile(m_remoteName, m_localPath);
    if (AbortSet()) return SetFailure(kAborted);
    if (!sent.Ok()) return SetFailure(UploadFailure("file", sent, sent.RefusedForRoom()));
    if (m_saveToFlash) {
        SetStepText("Creating command file");
        SetStepText("Saving files to Flash");
        // A reboot counts as success here, so a listing failure during the save returns status
        // kNotConfirmed as a failure.
        const int saved = ExchangeCommandFile(*session, kSave, true);
        if (saved != kSuccess) return SetFailure(saved);
        if (AbortSet()) return SetFailure(kAborted);
    }
    // The FTP session is closed before the restart, which goes through a separate device
    // connection.
    session.reset();
    if (m_restart) {
        SetStepText("Restarting Device");
        int failure = 0;
        // The device's failure code appears in hex in the step text, and the status is
        // kGeneralFailure.
        if (!RestartDevice(failure)) {
            SetStepText("Write file succeeded. Restarting device failed: " + Hex(static_cast<unsigned>(failure)));
            return SetFailure(kGeneralFailure);
        }
        // Pauses 500 ms after the restart command; an abort during the pause reports kAborted.
        if (!Wait(500)) return SetFailure(kAborted);
    }
    SetStatus(kSuccess, "Write file succeeded");
}

bool CFileManager::RestartDevice(int& failure) {
    DeviceOperationResult trip;
    OpenRunClose<TlvFrellIoMemMap>(
        Opener(false, true), [](TlvFrellIoMemMap& client) { return client.SendCommand(DeviceCommand::Restart); }, trip);
    failure = trip.code;
    // Only kMemMapSuccess counts as a sent restart.
    return failure == kMemMapSuccess;
}

DeviceOpener CFileManager::Opener(bool clearPowerUp, bool skipRestartCheck) const {
    return EthernetOpener(m_settings.access, m_ui, m_address, m_port, m_timeoutMs, clearPowerUp, skipRestartCheck);
}

void CFileManager::DeleteFile() {
    auto session = OpenFtpSession(nullptr);
    if (!session) return;
    if (AbortSet()) return SetFailure(kAborted);
    SetStepText("Deleting file");
    // A failed delete counts as aborted when the abort flag is set, and as kDeleteFailed
    // otherwise.
    if (session->Delete(m_remoteName) != CURLE_OK) return SetFailure(AbortSet() ? kAborted : kDeleteFailed);
    SetStatus(kSuccess, "Delete file succeeded");
}

void CFileManager::FlashCommand(CommandKind kind, const char* stepText, const char* successText) {
    SetStepText("Creating command file");
    auto session = OpenFtpSession(nullptr);
    if (!session) return;
    if (AbortSet()) return SetFailure(kAborted);
    SetStepText(stepText);
    // With reboot counted as success, a device that drops off while handling the command ends as
    // kNotConfirmed rather than as an FTP failure.
    const int result = ExchangeCommandFile(*session, kind, true);
    if (result != kSuccess) return SetFailure(result);
    if (AbortSet()) return SetFailure(kAborted);
    SetStatus(kSuccess, successText);
}
