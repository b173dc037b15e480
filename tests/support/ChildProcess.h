#pragma once
// Starts a program with an argument vector (no shell) and waits for it, every wait bounded. A
// child still running when the object goes is killed and reaped, so no test leaves one behind.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Searches the program on PATH. Standard output and error go to outputPath (appended) when
    // given, else to /dev/null. False when it could not be started.
    bool Start(const std::vector<std::string>& argv, const std::string& outputPath = {}) {
        if (argv.empty() || pid_ > 0) return false;
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const char* out = outputPath.empty() ? "/dev/null" : outputPath.c_str();
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = 0;
        const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) return false;
        pid_ = pid;
        return true;
    }

    // The exit code when the child ended within the time-out; -1 when it was still running (it
    // keeps running) or was ended by a signal.
    int Wait(std::chrono::milliseconds timeout) {
        if (pid_ <= 0) return exitCode_;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = 0;
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return exitCode_;
            }
            if (done < 0 && errno != EINTR) {  // not our child any more
                pid_ = 0;
                return exitCode_ = -1;
            }
            if (std::chrono::steady_clock::now() >= deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    bool IsRunning() const { return pid_ > 0; }

    // Kills a running child and reaps it.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    // Runs a program to its end, killing it after the time-out; its exit code, or -1.
    static int Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                   const std::string& outputPath = {}) {
        ChildProcess child;
        if (!child.Start(argv, outputPath)) return -1;
        return child.Wait(timeout);
    }

private:
    pid_t pid_ = 0;
    int exitCode_ = -1;
};

}  // namespace testsupport
