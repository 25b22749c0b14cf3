#pragma once
// The listening socket of the simulated encoder's network mode: a TCP endpoint on a numeric IPv4 address,
// handing out one non-blocking connected socket per peer. Not thread-safe: one thread uses it.

#include <QByteArray>

class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener(); // closes
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Listens on host:port (port 0 takes a free one). False, with error, when the system refuses.
    bool listen(const QByteArray& host, quint16 port, QByteArray& error);
    void close();
    bool isListening() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    quint16 port() const { return port_; }
    // A peer waiting to be taken: its connected socket (non-blocking, close-on-exec), or -1.
    int accept();

private:
    int fd_ = -1;
    quint16 port_ = 0;
};
