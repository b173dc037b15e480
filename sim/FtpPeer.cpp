/*
 * Runs the FTP peer script as a child process under a Python interpreter and steers it with a line
 * protocol on its standard input and output. Start spawns the child with pipes, starts a reader
 * thread and waits until the peer announces its port. ReadLoop splits the output into lines: it
 * stores the port, collects command reports and calls the listener for them, and queues every
 * other line as a reply. Send writes one control line and takes the next queued reply, and is true
 * only if that reply is ok; each steering method is one such line. mutex_ and changed_ guard the
 * state shared with the reader thread, and sendMutex_ keeps each command paired with its reply.
 */
#include "sim/FtpPeer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern char** environ;

#ifndef VARNEL_FTP_PEER_PYTHON
#define VARNEL_FTP_PEER_PYTHON "/usr/bin/python3"
#endif
#ifndef VARNEL_FTP_PEER_SCRIPT
// A relative path, so it is found from the working directory the child inherits.
#define VARNEL_FTP_PEER_SCRIPT "sim/ftp_peer.py"
#endif

namespace devsim {

namespace {

// Every wait ends as soon as the peer answers or ends; the bound only catches a peer that hangs.
// It is generous because a fresh interpreter can take many seconds to start on a busy machine.
constexpr auto kReplyWait = std::chrono::seconds(60);

// Encodes each byte as two lowercase hex digits, high nibble first, so a text with spaces or any
// other byte travels as one token; "a b" becomes 612062.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

std::string FtpPeer::Interpreter() { return VARNEL_FTP_PEER_PYTHON; }
std::string FtpPeer::Script() { return VARNEL_FTP_PEER_SCRIPT; }

FtpPeer::~FtpPeer() { Stop(); }

bool FtpPeer::Start(const std::string& ramFolder, const std::string& flashFolder, const std::string& bindAddress) {
    // A second Start while a child is tracked fails with an error text instead of spawning
    // another.
    if (pid_ > 0) {
        error_ = "already running";
        return false;
    }
    int in[2];
    int out[2];
    // O_CLOEXEC keeps these ends from being inherited across exec; the spawn actions duplicate the
    // needed ends onto standard input and output, and dup2 clears the flag on those copies.
    if (::pipe2(in, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return false;
    }
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        error_ = "pipe failed";
        return false;
    }
    const std::vector<std::string> argv{Interpreter(), Script(), "--ram", ramFolder,
                                        "--flash", flashFolder, "--bind", bindAddress};
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Standard error goes to /dev/null, so only the peer's standard output carries the protocol.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn takes a path and does no search, so the interpreter must be named by a full
    // path.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent then closes the child's ends of both pipes, so the reader sees end of file when
    // the child exits and the child sees end of input when toPeer_ closes.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        error_ = "cannot start " + argv[0];
        return false;
    }
    pid_ = pid;
    toPeer_ = in[1];
    fromPeer_ = out[0];
    {
        // Replies and command records from an earlier run are cleared before the reader starts, so
        // a restarted peer begins empty.
        std::lock_guard lock(mutex_);
        ended_ = false;
        replies_.clear();
        commands_.clear();
    }
    reader_ = std::thread([this] { ReadLoop(); });
    std::unique_lock lock(mutex_);
    // Waits up to kReplyWait for a port line; a child that exits early ends the wait at once
    // through ended_.
    changed_.wait_for(lock, kReplyWait, [this] { return port_ != 0 || ended_; });
    if (port_ == 0) {
        lock.unlock();
        error_ = "the peer told no port (is python3-pyftpdlib installed?)";
        // The lock is released first because Stop joins the reader thread, and the reader needs
        // mutex_ to finish.
        Stop();
        return false;
    }
    return true;
}

void FtpPeer::Stop() {
    if (pid_ <= 0) return;
    if (toPeer_ >= 0) {
        ::close(toPeer_);  // the peer ends when its control channel closes
        toPeer_ = -1;
    }
    int status = 0;
    bool reaped = false;
    // Polls up to 200 times at 10 ms, about two seconds, for the child to exit after its input
    // closes; only after that is it killed.
    for (int i = 0; i < 200 && !reaped; ++i) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped = true;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!reaped) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = 0;
    // The reader is joined after the child is reaped, because its read ends only at end of file,
    // once the child's output has closed.
    if (reader_.joinable()) reader_.join();
    if (fromPeer_ >= 0) {
        ::close(fromPeer_);
        fromPeer_ = -1;
    }
    // port_ goes back to zero, so Port() reports no server after a stop.
    port_ = 0;
}

void FtpPeer::ReadLoop() {
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fromPeer_, buffer, sizeof buffer);
        // A read interrupted by a signal is retried; end of file or any other error ends the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        // Only complete lines are handled; a partial line stays in pending until its newline
        // arrives.
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::function<void(const std::string&)> listener;
            {
                std::lock_guard lock(mutex_);
                if (line.rfind("port ", 0) == 0) {
                    // atoi gives zero when no number follows "port ", which Start then treats as
                    // no port.
                    port_ = static_cast<std::uint16_t>(std::atoi(line.c_str() + 5));
                } else if (line.rfind("command ", 0) == 0) {
                    commands_.push_back(line.substr(8));
                    listener = listener_;
                } else {
                    replies_.push_back(line);
                }
            }
            // The listener is copied under the lock and called after the lock is released, so it
            // may call Commands or OnCommand without deadlock; substr(8) drops the "command "
            // prefix, and the copy is empty for any other line.
            if (listener) listener(line.substr(8));
            changed_.notify_all();
        }
    }
    {
        std::lock_guard lock(mutex_);
        // ended_ lets Start and Send stop waiting once the peer's output closes.
        ended_ = true;
    }
    changed_.notify_all();
}

bool FtpPeer::Send(const std::string& line) {
    // sendMutex_ makes each write-and-reply exchange whole, so replies are taken in the order the
    // commands were written.
    std::lock_guard sending(sendMutex_);
    if (toPeer_ < 0) return false;
    const std::string text = line + "\n";
    if (::write(toPeer_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
    std::unique_lock lock(mutex_);
    // Both a timed-out wait and a peer that ended with nothing queued give false.
    if (!changed_.wait_for(lock, kReplyWait, [this] { return !replies_.empty() || ended_; })) return false;
    if (replies_.empty()) return false;
    const bool ok = replies_.front() == "ok";
    replies_.pop_front();
    return ok;
}

bool FtpPeer::SetLogin(const std::string& user, const std::string& password) {
    // An empty user or password is sent as "-" and any other as hex, so the peer can tell empty
    // from given text.
    return Send("login " + (user.empty() ? std::string("-") : Hex(user)) + " " +
                (password.empty() ? std::string("-") : Hex(password)));
}

bool FtpPeer::SetResponse(Response response, std::uint32_t lateMs) {
    // The enum value indexes this array directly, so the names must follow the Response
    // enumerators in order.
    static const char* const names[] = {"completed", "error", "error-completed", "error-crlf", "empty",
                                        "huge",      "none",  "late",            "truncate",   "drop"};
    return Send(std::string("response ") + names[static_cast<int>(response)] + " " +
                std::to_string(lateMs));
}

bool FtpPeer::SetQuota(std::int64_t bytes) {
    // Any negative byte count turns the quota off.
    return Send(bytes < 0 ? std::string("quota off") : "quota " + std::to_string(bytes));
}

bool FtpPeer::SetFullReply(int code) { return Send("full-reply " + std::to_string(code)); }
bool FtpPeer::SetRefuseMidFile(bool on) { return Send(std::string("refuse-mid-file ") + (on ? "on" : "off")); }
bool FtpPeer::DropUpload(const std::string& remoteName) { return Send("drop-upload " + Hex(remoteName)); }
bool FtpPeer::CutUpload(const std::string& remoteName, std::size_t bytes) {
    return Send("cut-upload " + Hex(remoteName) + " " + std::to_string(bytes));
}
bool FtpPeer::SetMlsd(bool on) { return Send(on ? "mlsd on" : "mlsd off"); }
bool FtpPeer::SetMlsdSizes(bool on) { return Send(on ? "mlsd-size on" : "mlsd-size off"); }
bool FtpPeer::SetSize(bool on) { return Send(on ? "size on" : "size off"); }
bool FtpPeer::SetListing(bool on) { return Send(on ? "list on" : "list off"); }
bool FtpPeer::ListingOffAfterResponse() { return Send("list-off-after-response"); }
bool FtpPeer::SetStall(bool on) { return Send(on ? "stall on" : "stall off"); }
bool FtpPeer::SetRestartOnKernel(bool on) { return Send(on ? "krn-restart on" : "krn-restart off"); }
bool FtpPeer::GoDown() { return Send("down"); }
bool FtpPeer::ComeBack() { return Send("up"); }

std::vector<std::string> FtpPeer::Commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

bool FtpPeer::WaitForCommands(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Waits on the condition the reader notifies after each line, so it rechecks as each command
    // is recorded.
    return changed_.wait_for(lock, timeout, [&] { return commands_.size() >= n; });
}

void FtpPeer::OnCommand(std::function<void(const std::string&)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

}  // namespace devsim
