#include "platform/SerialPortSpeed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

#include <cerrno>

// <sys/ioctl.h> would bring the C library's terminal structures, which clash with the kernel's.
extern "C" int ioctl(int fd, unsigned long request, ...);

namespace platform {

int SetExactSerialSpeed(int fd, std::uint32_t baud) {
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0) return errno;
    t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    if (::ioctl(fd, TCSETS2, &t) != 0) return errno;
    return 0;
}

int ExactSerialSpeed(int fd, std::uint32_t& baud) {
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0) return errno;
    baud = t.c_ospeed;
    return 0;
}

}  // namespace platform
