#pragma once
// Baud rates outside the termios constants (14400, 28800, 76800, ...). Linux takes any rate
// through its own settings structure, which cannot share a translation unit with <termios.h>;
// these calls keep it apart.

#include <cstdint>

namespace platform {

// Sets the exact rate on an open terminal, in and out, leaving every other setting as it is.
// Later settings through tcsetattr keep the rate. 0 or errno.
int SetExactSerialSpeed(int fd, std::uint32_t baud);

// The rate a terminal sends at, as the driver holds it. 0 or errno.
int ExactSerialSpeed(int fd, std::uint32_t& baud);

}  // namespace platform
