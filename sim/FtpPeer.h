#pragma once
// The FTP server of a simulated unit (sim/ftp_peer.py) as a child process: started on a loopback
// address (127.0.0.1 unless told otherwise) on a port the system picks, with its RAM and flash
// stores in folders of the caller's choice, steered over its control channel (standard input
// and output) and stopped when the object goes.
//
// Events the peer reports (the command files it ran) are collected by a reader thread; a
// listener, when set, is called on that thread for each.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devsim {

class FtpPeer {
public:
    // How the unit answers a command file.
    enum class Response {
        Completed,       // "Result: Command completed"
        Error,           // one error "Result:" line
        ErrorCompleted,  // an error line, then the completed line
        ErrorCrLf,       // a working line and an error line, both ending in CR LF
        Empty,           // a response file without a line
        Huge,            // 2.4 MB of lines without a result
        None,            // no response file
        Late,            // the completed line after a delay
        Truncate,        // the command file is cut to 0 bytes, no response
        Drop,            // the unit goes down (as when it restarts) instead of answering
    };

    FtpPeer() = default;
    ~FtpPeer();
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    // Starts the peer with the stores in these (existing) folders, listening on the loopback
    // address given. False with ErrorText when it cannot start or tells no port within a few
    // seconds.
    bool Start(const std::string& ramFolder, const std::string& flashFolder,
               const std::string& bindAddress = "127.0.0.1");
    void Stop();
    std::uint16_t Port() const { return port_; }
    const std::string& ErrorText() const { return error_; }

    // Each is one control command; false when the peer did not acknowledge it.
    bool SetLogin(const std::string& user, const std::string& password);  // empty user: anonymous
    bool SetResponse(Response response, std::uint32_t lateMs = 0);
    bool SetQuota(std::int64_t bytes);  // negative: none
    // The reply that refuses an upload beyond the quota (552 unless set).
    bool SetFullReply(int code);
    // On: an upload beyond the quota is refused as soon as it goes beyond, as real servers do:
    // the data connection is closed while the file still comes, then the reply follows. Off
    // (the start): the upload is read to its end first.
    bool SetRefuseMidFile(bool on);
    // The next upload of this file loses its session (both connections closed, no reply) once
    // its first bytes arrived.
    bool DropUpload(const std::string& remoteName);
    // Once the next upload of this file has arrived, only its first `bytes` are left, as when a
    // second program on the unit took the file while it came and put another in its place.
    bool CutUpload(const std::string& remoteName, std::size_t bytes);
    bool SetMlsd(bool on);
    bool SetMlsdSizes(bool on);
    bool SetSize(bool on);
    bool SetListing(bool on);  // off: every listing fails
    // Every listing fails once the next response file was taken (deleted) from the unit.
    bool ListingOffAfterResponse();
    bool SetStall(bool on);
    // On: a "Krn" command file takes the unit down at once, with no response (it restarts).
    bool SetRestartOnKernel(bool on);
    bool GoDown();
    bool ComeBack();  // with empty stores

    // The command lines the unit ran, in order.
    std::vector<std::string> Commands() const;
    // Waits until at least n commands ran; false after the time-out.
    bool WaitForCommands(std::size_t n, std::chrono::milliseconds timeout) const;
    // Called on the reader thread with each command line the unit runs.
    void OnCommand(std::function<void(const std::string&)> listener);

    // The interpreter and script the peer is started with (set by the build).
    static std::string Interpreter();
    static std::string Script();

private:
    bool Send(const std::string& line);
    void ReadLoop();

    pid_t pid_ = 0;
    int toPeer_ = -1;
    int fromPeer_ = -1;
    std::uint16_t port_ = 0;
    std::string error_;
    std::thread reader_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::string> replies_;
    std::vector<std::string> commands_;
    std::function<void(const std::string&)> listener_;
    bool ended_ = false;
    std::mutex sendMutex_;
};

}  // namespace devsim
