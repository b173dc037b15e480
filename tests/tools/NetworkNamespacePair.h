#pragma once
// Two network namespaces of this test process ("tool" and "unit", their names carrying the
// process id) joined by a veth pair: the tool side has 192.0.2.1/24 (documentation range), the
// unit side a MAC address with the test prefix and no IPv4 address. Nothing leaves the machine.
// The namespaces are removed when the object goes, also after a failure; ones left behind by a
// test process that no longer exists are removed before new ones are made.
//
// Needs root and `ip netns`; Create says what is missing otherwise.

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace dhcptest {

class NetworkNamespacePair {
public:
    static constexpr const char* kToolAddress = "192.0.2.1";
    static constexpr const char* kUnitMacText = "02:56:4e:00:00:01";

    NetworkNamespacePair()
        : pid_(std::to_string(::getpid())),
          toolNamespace_(std::string(kToolPrefix) + pid_),
          unitNamespace_(std::string(kUnitPrefix) + pid_),
          toolInterface_("vt" + pid_),
          unitInterface_("vu" + pid_) {}
    ~NetworkNamespacePair() { Remove(); }
    NetworkNamespacePair(const NetworkNamespacePair&) = delete;
    NetworkNamespacePair& operator=(const NetworkNamespacePair&) = delete;

    // Empty on success, else what is missing or failed.
    std::string Create() {
        if (::geteuid() != 0) return "these tests need root (network namespaces)";
        RemoveStale();
        created_ = true;
        const std::vector<std::vector<std::string>> steps = {
            {"ip", "netns", "add", toolNamespace_},
            {"ip", "netns", "add", unitNamespace_},
            {"ip", "link", "add", toolInterface_, "netns", toolNamespace_, "type", "veth", "peer", "name",
             unitInterface_, "netns", unitNamespace_},
            {"ip", "-n", toolNamespace_, "addr", "add", std::string(kToolAddress) + "/24", "dev", toolInterface_},
            {"ip", "-n", unitNamespace_, "link", "set", "dev", unitInterface_, "address", kUnitMacText},
            {"ip", "-n", toolNamespace_, "link", "set", "dev", "lo", "up"},
            {"ip", "-n", unitNamespace_, "link", "set", "dev", "lo", "up"},
            {"ip", "-n", toolNamespace_, "link", "set", "dev", toolInterface_, "up"},
            {"ip", "-n", unitNamespace_, "link", "set", "dev", unitInterface_, "up"},
        };
        for (const auto& step : steps) {
            if (testsupport::ChildProcess::Run(step, kCommandTimeout) != 0) {
                std::string line;
                for (const auto& a : step) line += a + " ";
                return "`" + line + "` failed (needs iproute2 and network namespaces)";
            }
        }
        return {};
    }

    // Runs fn on a thread that entered the namespace, and waits for it. Sockets made there stay in
    // that namespace; so do threads started there. False when the namespace could not be entered.
    static bool RunIn(const std::string& name, const std::function<void()>& fn) {
        bool entered = false;
        std::thread t([&] {
            const int fd = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return;
            entered = ::setns(fd, CLONE_NEWNET) == 0;
            ::close(fd);
            if (entered) fn();
        });
        t.join();
        return entered;
    }

    bool InTool(const std::function<void()>& fn) const { return RunIn(toolNamespace_, fn); }
    bool InUnit(const std::function<void()>& fn) const { return RunIn(unitNamespace_, fn); }

    // Runs `ip` with the arguments in the unit namespace; true on exit code 0.
    bool IpInUnit(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"ip", "-n", unitNamespace_});
        return testsupport::ChildProcess::Run(arguments, kCommandTimeout) == 0;
    }

    const std::string& ToolNamespace() const { return toolNamespace_; }
    const std::string& UnitNamespace() const { return unitNamespace_; }
    const std::string& ToolInterface() const { return toolInterface_; }
    const std::string& UnitInterface() const { return unitInterface_; }

private:
    static constexpr const char* kToolPrefix = "vtool";
    static constexpr const char* kUnitPrefix = "vunit";
    static constexpr std::chrono::seconds kCommandTimeout{10};

    void Remove() {
        if (!created_) return;
        // Deleting a namespace deletes its end of the veth pair, and with it the other end.
        for (const auto& name : {toolNamespace_, unitNamespace_})
            testsupport::ChildProcess::Run({"ip", "netns", "delete", name}, kCommandTimeout);
        created_ = false;
    }

    // Namespaces of this kind whose test process has gone.
    static void RemoveStale() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/run/netns", ec)) {
            const std::string name = entry.path().filename().string();
            for (const char* prefix : {kToolPrefix, kUnitPrefix}) {
                const std::string p = prefix;
                if (name.size() <= p.size() || name.compare(0, p.size(), p) != 0) continue;
                const std::string digits = name.substr(p.size());
                if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
                const pid_t owner = static_cast<pid_t>(std::stol(digits));
                if (::kill(owner, 0) != 0 && errno == ESRCH)
                    testsupport::ChildProcess::Run({"ip", "netns", "delete", name}, kCommandTimeout);
            }
        }
    }

    std::string pid_;
    std::string toolNamespace_, unitNamespace_, toolInterface_, unitInterface_;
    bool created_ = false;
};

}  // namespace dhcptest
