#pragma once
// Runs a check with the rights of an ordinary user. Root may write any file whatever its mode,
// so when the tests run as root the check runs in a forked child that has given up root (user
// and group "nobody"); otherwise it runs here. The check returns what went wrong, empty when
// all went well; a child sends that text back through a pipe.

#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

// Runs the check in a forked child (whose changes of user, environment and the like end with
// it) and returns what the check returned.
inline std::string RunInChild(const std::function<std::string()>& check) {
    int ends[2];
    if (::pipe(ends) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(ends[0]);
        const std::string failure = check();
        const bool sent = ::write(ends[1], failure.data(), failure.size()) == static_cast<ssize_t>(failure.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    std::string failure;
    char buffer[512];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the check's child failed: " + failure;
    return failure;
}

inline std::string RunAsOrdinaryUser(const std::function<std::string()>& check) {
    if (::geteuid() != 0) return check();
    return RunInChild([&]() -> std::string {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return "could not give up root";
        return check();
    });
}

// Takes one capability (CAP_DAC_OVERRIDE: root's licence to write whatever the file modes say)
// out of the calling thread's effective set while it lives; threads started meanwhile keep the
// loss. Capabilities belong to each thread, so the rest of the process keeps its rights. Without
// the capability (an ordinary user) it changes nothing.
class WithoutCapability {
public:
    explicit WithoutCapability(int capability) {
        if (::syscall(SYS_capget, &header_, caps_) != 0) return;
        saved_ = caps_[capability / 32].effective;
        caps_[capability / 32].effective &= ~(1u << (capability % 32));
        index_ = capability / 32;
        dropped_ = ::syscall(SYS_capset, &header_, caps_) == 0;
    }
    ~WithoutCapability() {
        if (!dropped_) return;
        caps_[index_].effective = saved_;
        ::syscall(SYS_capset, &header_, caps_);
    }
    WithoutCapability(const WithoutCapability&) = delete;
    WithoutCapability& operator=(const WithoutCapability&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps_[2] = {};
    unsigned saved_ = 0;
    int index_ = 0;
    bool dropped_ = false;
};

}  // namespace testsupport
