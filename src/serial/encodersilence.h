#pragma once
// Tells a silent encoder from a healthy one. An encoder that answered nothing at all to three exchanges in a
// row counts as silent; the next exchange that gets any answer ends the silence. An encoder that answers
// some commands and not others never reaches three unanswered exchanges in a row on the titling path (each
// title is followed by its read-back, and the status query by the title), so it is never taken for silent.
//
// While silent, a probe is asked for every ProbeIntervalMs so that an encoder coming back is noticed
// without waiting for the next title. Window thread only.

#include <QObject>
#include <QTimer>

// Who is asked for the probe while the encoder is silent: the link supervisor in the program.
class SilenceObserver {
public:
    virtual ~SilenceObserver() = default;
    // Queue something the encoder should answer. Errors go to the application-wide handler.
    virtual void ProbeDue() = 0;
};

class EncoderSilence : public QObject {
    Q_OBJECT

public:
    static constexpr int Threshold = 3;
    static constexpr int ProbeIntervalMs = 5000;

    enum class Change { NoChange, Silent, Restored };

    explicit EncoderSilence(QObject* parent = nullptr);

    // One exchange that wrote its command; answered: at least one byte came back.
    Change Exchange(bool answered);
    // A new link (opened, closed, lost): the count starts again and the probe stops.
    void Reset();
    void setProbeInterval(int ms) { probe_.setInterval(ms); }
    bool Silent() const { return silent_; }
    int Unanswered() const { return unanswered_; }

    // Asked for the probe every ProbeIntervalMs while silent; none until set. observer must outlive the watch.
    void setObserver(SilenceObserver* observer) { observer_ = observer; }

private:
    int unanswered_ = 0;
    bool silent_ = false;
    QTimer probe_;
    SilenceObserver* observer_ = nullptr;
};
