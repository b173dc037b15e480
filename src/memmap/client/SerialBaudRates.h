#pragma once
// The baud rates offered for a PC's serial port and for a controller's serial port that passes
// requests on to a unit, in the order the lists show them.

inline constexpr int kPcSerialBauds[] = {300,   600,   1200,  2400,  4800,  9600,   14400,
                                         19200, 28800, 38400, 57600, 76800, 115200, 230400};
inline constexpr int kControllerSerialBauds[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 76800, 115200, 230400};
