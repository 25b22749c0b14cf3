#pragma once
// Any line speed in bits per second, including those without a standard terminal constant (14400, 56000,
// 128000, 256000, custom rates), through the Linux custom-speed interface.

namespace platform {

// Sets both directions of the terminal on fd to baud; 0 or errno.
int setCustomSpeed(int fd, int baud);
// Reads the output speed of the terminal on fd in bits per second; 0 or errno.
int readSpeed(int fd, int& baud);

} // namespace platform
