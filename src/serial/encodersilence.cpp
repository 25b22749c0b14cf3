/*
 * Counts unanswered exchanges in a row and reports only the changes. The Threshold-th one turns
 * silence on and starts the repeating probe timer; any answer turns it off and stops the timer.
 */
#include "serial/encodersilence.h"

#include "core/apperror.h"

EncoderSilence::EncoderSilence(QObject* parent) : QObject(parent) {
    probe_.setInterval(ProbeIntervalMs);
    connect(&probe_, &QTimer::timeout, this, [this] {
        if (observer_) guarded([this] { observer_->ProbeDue(); });
    });
}

EncoderSilence::Change EncoderSilence::Exchange(bool answered) {
    if (answered) {
        unanswered_ = 0;
        if (!silent_) return Change::NoChange;
        silent_ = false;
        probe_.stop();
        return Change::Restored;
    }
    ++unanswered_;
    // Once silent, further unanswered exchanges only raise the count, so Silent is reported once
    // per silence.
    if (silent_ || unanswered_ < Threshold) return Change::NoChange;
    silent_ = true;
    probe_.start();
    return Change::Silent;
}

void EncoderSilence::Reset() {
    unanswered_ = 0;
    silent_ = false;
    probe_.stop();
}
