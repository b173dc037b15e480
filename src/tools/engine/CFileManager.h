#pragma once
// The file and firmware transfer engine: moves files between the computer and one Ethernet
// device over FTP and drives the device's command files ("commandfile" up, "commandfileresponse"
// down). One engine per device; each owns one worker thread that runs one operation at a time,
// while the caller's thread only starts operations and polls the status.
//
// An engine gets at construction all it needs of the application (CFileManagerSettings), so the
// worker reads no global. Every wait is bounded and watches the abort flag; the destructor
// aborts a running operation and joins the worker.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "memmap/client/DeviceAccessSettings.h"
#include "memmap/client/DeviceOperation.h"
#include "platform/UiHooks.h"
#include "tools/engine/FtpFallbackLogin.h"
#include "tools/engine/FtpSession.h"

namespace platform {
class Clock;
}  // namespace platform
class TlvFrellIoMemMap;

// A question the worker asks the user (text, buttons). The shell posts it to its GUI thread and
// waits for the answer; once cancel is set (Abort, or the engine going away) it must answer No
// without waiting for the user any longer.
using EngineQuestion =
    std::function<platform::Answer(const std::string& text, platform::Buttons buttons, const std::atomic<bool>& cancel)>;

struct CFileManagerSettings {
    // How memory-map connections are opened (a copy: a firmware install may ask for TCP
    // without touching the application's own choice).
    DeviceAccessSettings access;
    bool ftpActive = false;  // options file switch "FTPACTIVE"; passive otherwise
    int ftpPort = 21;
    // For a device without a login area.
    FtpFallbackLogin fallbackLogin;
    // Must outlive the engine; null: nothing is shown. Called on the worker thread, so the
    // program's hooks post to the GUI thread.
    platform::UiHooks* ui = nullptr;
    // Every wait; null: the real clock. Must outlive the engine.
    platform::Clock* clock = nullptr;
    // Where the engine's private temporary folder is made; empty: the system's.
    std::string temporaryParent;

    // Firmware install. The suite folder holds the per-unit folders ("Korelix"); empty: the
    // common application data folder + "/Talvane/Korel Project". Bridge images are the "*.bin"
    // files of the program folder's "def" folder; empty: the program's folder.
    std::string suiteFolder;
    std::string programFolder;
    bool preserveRamFiles = true;    // options switch "DONTPRESERVERAMFILES" turns it off
    bool preserveFlashFiles = true;  // options switch "DONTPRESERVEFLASHFILES" turns it off
    // The question when the device lacks room; null: asked through ui (then not cancellable).
    EngineQuestion question;
};

class CFileManager {
public:
    enum Status : int {
        kSuccess = 0,
        kBusy = 1,
        kGeneralFailure = 2,
        kNotInitialized = 3,
        kConnectTimeout = 4,
        kSessionFailed = 5,
        kFtpFailure = 6,
        kUploadFailed = 7,
        kDownloadFailed = 8,
        kDeleteFailed = 9,
        kNoResponse = 10,
        kResponseError = 11,
        kAborted = 12,
        kInvalidFileType = 13,
        kLocalOpen = 14,
        kLocalFile = 15,
        kNoFiles = 16,
        kRestartNotConfirmed = 17,
        kFirmwareMismatch = 18,
        kResponseEmpty = 19,
        kBridgeFailed = 20,
        kFirmwareTooOld = 21,
        kResetNoCommunication = 22,
        kPowerCycleNoCommunication = 23,
        kReinitFtpFailed = 24,
        kNotConfirmed = 25,
    };

    enum Operation : int {
        kNoOperation = 1,
        kInstallFirmware = 2,
        kInstallModuleFirmware = 3,
        kInstallIoCoprocessorFirmware = 4,
        kReadFilenames = 5,
        kReadFile = 6,
        kWriteFile = 7,
        kDeleteFile = 8,
        kSaveToFlash = 9,
        kClearFlash = 10,
        kReadFromFlash = 11,
    };

    // The lines of the device's command files.
    enum CommandKind : int { kKernel = 1, kSave = 2, kClear = 3, kRead = 4, kModuleKernel = 5, kIoKernel = 6 };

    static constexpr std::uint32_t kResponseWaitMs = 60000;
    static constexpr std::uint32_t kRebootWaitMs = 120000;
    static constexpr std::uint32_t kMinimumClientTimeoutMs = 30000;
    // A firmware image smaller than its header or beyond any device's room is refused.
    static constexpr std::int64_t kMinimumImageBytes = 1016;
    static constexpr std::int64_t kMaximumImageBytes = 64ll * 1024 * 1024;
    static constexpr int kMinimumFtpTimeoutMs = 10000;

    explicit CFileManager(CFileManagerSettings settings);
    virtual ~CFileManager();
    CFileManager(const CFileManager&) = delete;
    CFileManager& operator=(const CFileManager&) = delete;

    // Start operations: 0 started, 1 busy, 3 no worker, 13 a refused file name or extension,
    // 14/15 the local file check of the install starts.
    // installTimeoutMs is taken and not applied: the install's own limits hold.
    int StartInstallFirmware(const std::string& ip, const std::string& firmwarePath, int installTimeoutMs,
                             int port, int timeoutMs, bool syncTime);
    int StartInstallModuleFirmware(const std::string& ip, const std::string& firmwarePath, int modulePosition,
                                   int port, int timeoutMs);
    int StartInstallIoCoprocessorFirmware(const std::string& ip, const std::string& firmwarePath, int port,
                                          int timeoutMs);
    int StartReadFilenames(const std::string& ip, int port, int timeoutMs);
    int StartReadFile(const std::string& ip, const std::string& remoteName, const std::string& localPath,
                      int port, int timeoutMs);
    int StartWriteFile(const std::string& ip, const std::string& localPath, const std::string& remoteName,
                       int port, int timeoutMs, bool saveToFlash, bool restart);
    int StartDeleteFile(const std::string& ip, const std::string& remoteName, int port, int timeoutMs);
    int StartSaveToFlash(const std::string& ip, int port, int timeoutMs);
    int StartClearFlash(const std::string& ip, int port, int timeoutMs);
    int StartReadFromFlash(const std::string& ip, int port, int timeoutMs);

    // 3 without worker; else the status (1 while an operation runs) and the step text.
    int GetStatus(std::string* stepText = nullptr) const;
    // The text of a status; 7 carries the error detail when there is one, 14 and 15 the
    // system's reason for the local file's failure.
    std::string GetStatusText(int status) const;
    std::string GetErrorDetail() const;
    void GetFileNames(std::vector<std::string>& names) const;
    std::string GetIpAddress() const { return m_address; }
    void Abort() { m_abort = true; }

    // Step texts are appended, timestamped, to this file while it is set (a firmware install's
    // progress history); empty: none.
    void SetLogPath(const std::string& path);

    // Milliseconds from start to now on the wrapping 32-bit tick counter.
    static std::uint32_t ElapsedTicks(std::uint32_t start, std::uint32_t now) { return now - start; }

    // The engine's private temporary folder (owner-only; removed with the engine).
    const std::string& TemporaryFolder() const { return m_tempFolder; }

protected:
    // The pieces the firmware install builds on. All run on the worker thread.

    // Clears the power-up flag, reads the device's FTP login (client: the install's open
    // client, else a short connection of its own) and logs in. None, with the status set, on
    // failure.
    std::unique_ptr<FtpSession> OpenFtpSession(TlvFrellIoMemMap* client);
    // The files of the current folder (directories left out): 0, 6, 12 or 16 (none).
    int GetFtpFileNames(FtpSession& session, std::vector<FtpListEntry>& files);
    // Uploads the command, waits for the response and checks it: 0, or a status code.
    int ExchangeCommandFile(FtpSession& session, CommandKind kind, bool rebootCountsAsSuccess,
                            const char* stepText = nullptr);
    int ValidateResponseFile(const std::string& path);
    std::string CommandLine(CommandKind kind) const;

    void SetStepText(const std::string& text);
    // The final status of the running operation; success also sets its text.
    void SetStatus(int status, const std::string& text);
    void SetFailure(int status) { m_result = status; }
    // The status of a step whose local file failed (14 or 15); keeps the system's reason.
    int LocalFailure(const FtpOutcome& outcome);
    int KeepLocalReason(int status, const std::string& reason);
    // The status of a failed upload of `what`: the local file's failure, else 7 with the error
    // detail saying that the transfer failed and why; a refusal for room leaves the detail empty,
    // so that the status text names the lack of room.
    int UploadFailure(const std::string& what, const FtpOutcome& sent, bool forRoom);
    // Deletes the uploaded file on the device at the end of an operation, also after an abort
    // (then within a bounded time).
    void DeleteUploaded(FtpSession& session);
    bool AbortSet() const { return m_abort.load(); }
    // Sleeps on the engine's clock in short slices; false when the abort flag cut it short.
    bool Wait(std::uint32_t ms);
    platform::Clock& EngineClock() const { return *m_clock; }

    // The worker side of the firmware install (operation 2).
    virtual void InstallFirmware();

    struct InstallRun;
    struct RestartWatch {
        bool known = false;        // an uptime was read before the command
        std::uint32_t before = 0;  // that uptime
        bool unsupported = false;  // the unit has no uptime word
        bool lost = false;         // contact was lost since the command
    };
    // The uptime read on an open client just before a restarting command.
    static RestartWatch WatchRestart(TlvFrellIoMemMap& client);
    // Waits (at most kRebootWaitMs) until the unit restarted; each pass shows its step text.
    // 1 restarted, 0 timed out, -1 aborted.
    int AwaitRestart(RestartWatch& watch, const std::function<std::string(std::uint32_t elapsedMs)>& text);
    // The Part's reboot wait with a prefix: 1 restarted, 0 timed out or aborted.
    int WaitForReboot(RestartWatch& watch, const char* prefix);
    int FindBridgeFirmwareFile(int unitType, std::string& path);
    // 1 done, 0 failed, -1 ended with its own status (the image on the device not the one sent).
    int InstallBridgeFirmware(InstallRun& run, bool alsoInstallFirmware);

private:
    void InstallSteps(InstallRun& run);
    bool OpenInstallClient(InstallRun& run, int* openResult = nullptr);
    bool MakeInstallFolders(InstallRun& run);
    void StartProgressHistory(InstallRun& run, const std::string& version);
    int PreserveFiles(InstallRun& run, bool flash);
    int RestoreFiles(InstallRun& run, std::string& failureText);
    bool RunBridgeProcedure(InstallRun& run, bool commandFileFull, int exchangeResult);
    void EndUploadFailed(const std::string& what, const FtpOutcome& sent);
    // Another program can take or replace the image on the device while it is sent (a second
    // install on the same unit): the install command goes out only when the file the device
    // holds has the size of the one sent. Otherwise the install ends with 7 and false.
    bool SentImageIsOnDevice(InstallRun& run, const std::string& localPath);
    bool AskRoomQuestion();
    void RecoverAfterFailure(InstallRun& run);
    int Queue(int operation);
    bool CanStart(int& result) const;
    int Start(int operation, const std::string& ip, int port, int timeoutMs,
              const std::function<int()>& take = {});
    int TakeRemoteName(const std::string& remoteName);
    void ClearErrorDetail();
    void WorkerLoop();
    void RunOperation(int operation);
    // `image` names the file in the step texts and in a failure's text alike.
    void InstallModuleKind(CommandKind kind, const std::string& image, const char* successText);
    void ReadFilenames();
    void ReadFile();
    void WriteFile();
    void DeleteFile();
    void FlashCommand(CommandKind kind, const char* stepText, const char* successText);
    bool RestartDevice(int& failure);
    // How the engine opens the device at its address, port and time-out.
    DeviceOpener Opener(bool clearPowerUp, bool skipRestartCheck) const;
    FtpSessionOptions SessionOptions() const;

    CFileManagerSettings m_settings;
    platform::Clock* m_clock = nullptr;
    platform::UiHooks* m_ui = nullptr;
    std::string m_tempFolder;

    // Arguments: written by a Start before it queues, read by the worker after.
    std::string m_address;
    std::string m_localPath;
    std::string m_remoteName;
    int m_installTimeoutMs = 1000;
    int m_port = 2001;
    int m_timeoutMs = 10000;
    int m_modulePosition = 0;
    bool m_syncTime = false;
    bool m_saveToFlash = false;
    bool m_restart = false;

    // Guarded by m_lock.
    mutable std::mutex m_lock;
    int m_status = kBusy;
    std::string m_stepText;
    std::string m_errorDetail;
    std::string m_localReason;  // why the last local file failed, in the system's words
    std::vector<std::string> m_fileNames;
    std::string m_logPath;

    // The worker's own.
    int m_result = kGeneralFailure;
    unsigned m_exchanges = 0;
    // Why the last command exchange gave 7: its failed upload, or the command file found on the
    // device with no byte in it (the device had no room for it).
    FtpOutcome m_commandUpload;
    bool m_commandFileKeptEmpty = false;

    std::mutex m_queueMutex;
    std::condition_variable m_queued;
    std::atomic<int> m_operation{kNoOperation};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_quit{false};
    bool m_workerRunning = false;
    std::thread m_worker;
};
