/*
 * Runs named steps in the order added, each through guarded; a step that raises does not stop the
 * later ones, and the first such step's name is kept.
 */
#include "app/startsequence.h"

#include "core/apperror.h"

void StartSequence::Add(QByteArray name, std::function<void()> step) {
    steps_.append({std::move(name), std::move(step)});
}

bool StartSequence::Replace(const QByteArray& name, std::function<void()> step) {
    for (Step& existing : steps_) {
        if (existing.name == name) {
            existing.body = std::move(step);
            return true;
        }
    }
    return false;
}

bool StartSequence::Run() {
    stoppedAt_.clear();
    for (const Step& step : steps_) {
        bool failure = false;
        // failure is set before the body and cleared after it, so it stays true only when the body
        // left by an exception.
        guarded([&] {
            failure = true;
            step.body();
            failure = false;
        });
        if (failure && stoppedAt_.isEmpty()) stoppedAt_ = step.name;
    }
    return stoppedAt_.isEmpty();
}

void IgnoringErrors(const std::function<void()>& body) noexcept {
    try {
        body();
    } catch (...) {
        // Ignored on purpose: the caller's step carries on whatever happened.
    }
}
