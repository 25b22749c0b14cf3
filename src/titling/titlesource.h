#pragma once
// A place the title is taken from: the host's title file, a now-playing address polled over HTTP(S), or an
// MPRIS player on the session bus. The titling flow (PageTitrageState) owns one source at a time, runs once when it
// is chosen, and again each time the source raises changed(); what follows (normalising, events,
// announcements, queue) does not know which kind of source it is.
//
// Threads: every member is called on the owner's thread, and the signals are raised there.

#include "titling/title_file.h"

#include <QByteArray>
#include <QObject>

class TitleSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // What the flow stored in "Titrage"/"Source" for this source (a path, an address, "mpris:" + a bus name).
    virtual QByteArray address() const = 0;
    // Starts and stops following the source; start may raise changed() later, never from inside start.
    virtual void start() = 0;
    virtual void stop() = 0;
    // The title as known now: exists is false until a title is known. A file is read anew at each call.
    virtual TitleReading read() = 0;
    // Whether the flow sends a title that is not known (the empty title of a missing file, as the file
    // source always did); the network and player sources send only titles they have received.
    virtual bool sendsUnknownTitle() const { return false; }
    // Why the last look at the source failed, in Windows-1252 ("" when it worked); never holds a password.
    const QByteArray& failure() const { return failure_; }

signals:
    // The title may have changed: the flow reads it and sends it.
    void changed();
    // failure() changed; journal carries the text to journal once per kind of failure ("" for none).
    void failureChanged(const QByteArray& failure, const QByteArray& journal);

protected:
    // Shows failure (empty: none); journals it when its kind differs from the last failure's kind.
    void setFailure(int kind, const QByteArray& failure);

private:
    QByteArray failure_;
    int failureKind_ = 0; // 0: none
};
