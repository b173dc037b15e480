#include "platform/StopEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

StopEvent::StopEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopEvent::~StopEvent() {
    if (m_fd >= 0) ::close(m_fd);
}

void StopEvent::Set() {
    m_set.store(true, std::memory_order_release);
    if (m_fd >= 0) {
        const std::uint64_t one = 1;
        // The counter only grows; a full counter (never reached in practice) keeps it readable.
        [[maybe_unused]] auto written = ::write(m_fd, &one, sizeof one);
    }
}

void StopEvent::Reset() {
    m_set.store(false, std::memory_order_release);
    if (m_fd >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto got = ::read(m_fd, &count, sizeof count);  // drains the counter
    }
}

}  // namespace platform
