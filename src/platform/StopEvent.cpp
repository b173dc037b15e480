#include "platform/StopEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

StopEvent::StopEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopEvent::~StopEvent() {
    if (fd_ >= 0) ::close(fd_);
}

void StopEvent::Set() {
    set_.store(true, std::memory_order_release);
    if (fd_ >= 0) {
        const std::uint64_t one = 1;
        // The counter only grows; a full counter (never reached in practice) keeps it readable.
        [[maybe_unused]] auto written = ::write(fd_, &one, sizeof one);
    }
}

void StopEvent::Reset() {
    set_.store(false, std::memory_order_release);
    if (fd_ >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto got = ::read(fd_, &count, sizeof count);  // drains the counter
    }
}

}  // namespace platform
