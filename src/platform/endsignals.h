#pragma once
// The signals that ask the program to end (SIGTERM, SIGHUP, SIGINT: a logout, a service stop, kill,
// Ctrl+C), brought into the event loop: the handler only writes the signal's number into a pipe, and
// `received` is emitted from the loop. One object per process; destroying it restores the default actions.

#include <QObject>

class QSocketNotifier;

class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

signals:
    void received(int signalNumber);

private:
    void readPending();
    QSocketNotifier* notifier_ = nullptr;
};
