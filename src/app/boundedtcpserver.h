#pragma once
// A listening socket that keeps the status server from costing the on-air path anything: at most
// MaxConnections at once (more are closed on arrival), and a connection idle for IdleMs or open for
// LifetimeMs is closed, so that idle or slow clients cannot pile up descriptors or memory.

#include <QTcpServer>

class BoundedTcpServer : public QTcpServer {
    Q_OBJECT

public:
    static constexpr int MaxConnections = 32;
    static constexpr int IdleMs = 10000;
    static constexpr int LifetimeMs = 60000;

    explicit BoundedTcpServer(QObject* parent = nullptr) : QTcpServer(parent) {}

    int liveConnections() const { return live_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    int live_ = 0;
};
