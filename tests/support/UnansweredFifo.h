#pragma once
// A named pipe that nobody writes to, for tests that code refuses it at once. Should the code
// wait on it all the same (in its open, or in a read), a watchdog lets it go after a while by
// opening and closing the writing end, and Waited() says so: the fault then shows as a failed
// expectation instead of a test that never ends.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class UnansweredFifo {
public:
    explicit UnansweredFifo(std::filesystem::path path,
                            std::chrono::milliseconds patience = std::chrono::seconds(3))
        : path_(std::move(path)), created_(::mkfifo(path_.c_str(), 0600) == 0) {
        if (created_) watchdog_ = std::thread([this, patience] { Watch(patience); });
    }
    ~UnansweredFifo() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        if (watchdog_.joinable()) watchdog_.join();
    }
    UnansweredFifo(const UnansweredFifo&) = delete;
    UnansweredFifo& operator=(const UnansweredFifo&) = delete;

    bool Created() const { return created_; }
    std::string Str() const { return path_.string(); }
    // True once a reader had to be let go.
    bool Waited() const { return waited_; }

private:
    void Watch(std::chrono::milliseconds patience) {
        std::unique_lock lock(mutex_);
        if (changed_.wait_for(lock, patience, [this] { return done_; })) return;
        // From now on every reader waiting in its open or its read is given an end of file.
        while (!changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; })) {
            const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                waited_ = true;
                ::close(writer);
            }
        }
    }

    std::filesystem::path path_;
    bool created_;
    std::atomic<bool> waited_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread watchdog_;
};

}  // namespace testsupport
