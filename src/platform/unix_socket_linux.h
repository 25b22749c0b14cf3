#pragma once
// Small helpers shared by the two sides of the hand-off (internal to the platform layer).

#include <QByteArray>

#include <sys/types.h>
#include <sys/un.h>

namespace platform::unixsocket {

// False when path does not fit in an AF_UNIX address.
bool address(const QByteArray& path, sockaddr_un& addr);

// True when the process at the other end of fd belongs to this user and runs executable.
bool peerRuns(int fd, const QByteArray& executable);

// close() that keeps errno of the failure being reported.
void closeQuietly(int fd);

} // namespace platform::unixsocket
