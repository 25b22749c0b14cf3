#pragma once
// The batch command page "Commandes": a free list of encoder commands, one per line, sent on demand through
// the send queue (so they honour the delay before sending and go one at a time).
//
// Runs on the window's thread without a window. While a batch is sent the handler waits for the queue to
// empty in a local event loop (the window keeps working); a program quit during the wait ends the wait, and
// the port is put back as it was on every path.

#include "titling/deferredsave.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>

class IniFile;
class SendQueue;
class TCustomComPort;

class PageAmorcageState : public QObject {
    Q_OBJECT

public:
    // port and file must outlive the page.
    PageAmorcageState(TCustomComPort& port, SendQueue& queue, QObject* parent = nullptr);

    // The hourglass for the whole application, shown (true) and taken away (false); no effect by default.
    // The cursor belongs to the widgets, which the engine cannot reach: the page hands in its routine.
    std::function<void(bool)> Hourglass = [](bool) {};
    // Asked after each edit of the list; none until set. save must outlive the page.
    void setDeferredSave(DeferredSave& save) { deferredSave_ = &save; }

    // Commandes_Memo: the lines as the box holds them.
    QList<QByteArray> Commandes_Memo;
    // Whether Commandes_Envoyer is enabled: not while a batch is being sent.
    bool SendEnabled() const { return sendEnabled_; }

    // The user's edit of the list: stored, then the deferred save is asked for.
    void Commandes_MemoEdit(const QList<QByteArray>& lines);
    // "Envoyer": connects the port (opening it when closed), queues every line trimmed of blanks (empty ones
    // left out), waits until the queue is empty, then puts the port back into its earlier state. An error
    // (a port that cannot be opened) is raised once the port and the button are back.
    void Commandes_EnvoyerClick();
    // Start of the program: "Commandes" "Ligne 1", "Ligne 2", ...; writes nothing.
    void Restore(const IniFile& file);

signals:
    // The state shown by the page changed (list restored, button enabled or disabled).
    void changed();

private:
    void SendLines();
    void WaitForEmptyQueue();
    void setSendEnabled(bool active);

    TCustomComPort& port_;
    SendQueue& queue_;
    DeferredSave* deferredSave_ = nullptr;
    bool sendEnabled_ = true;
};
