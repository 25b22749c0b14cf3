/*
 * Opens a non-blocking IPv4 TCP listening socket and accepts peers from it. listen first closes
 * any earlier socket, parses the numeric address, binds and records the port actually bound. close
 * resets both the descriptor and the port, so port() reads 0 once closed. accept gives -1 when not
 * listening or when no peer is waiting.
 */
#include "simulator/tcplistener.h"

#include "platform/posix_retry.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TcpListener::~TcpListener() {
    close();
}

bool TcpListener::listen(const QByteArray& host, quint16 port, QByteArray& error) {
    close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.constData(), &address.sin_addr) != 1) {
        error = "not an IPv4 address: " + host;
        return false;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    socklen_t size = sizeof address;
    // SO_REUSEADDR lets a restarted simulator bind again at once. getsockname reads back the bound
    // address, so port 0 yields the free port the system chose. At most 4 connections wait in the
    // backlog.
    if (fd_ < 0 || ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == -1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == -1 || ::listen(fd_, 4) == -1 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == -1) {
        // errno comes from whichever step failed, and close drops any socket already opened.
        error = "listen on " + host + ":" + QByteArray::number(port) + ": " + QByteArray(std::strerror(errno));
        close();
        return false;
    }
    port_ = ntohs(address.sin_port);
    return true;
}

void TcpListener::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    port_ = 0;
}

int TcpListener::accept() {
    if (fd_ < 0) return -1;
    // The listening socket is non-blocking, so with no peer waiting this returns -1 at once
    // instead of waiting.
    return int(
        platform::retryOnInterrupt([&] { return ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); }));
}
