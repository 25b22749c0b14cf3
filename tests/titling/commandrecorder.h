#pragma once
// A stand-in for the send queue where the titling code hands its commands: each command is noted, in order,
// with its destination, then passed on to the real queue when one is given.

#include "serial/commandsink.h"

#include <ostream>
#include <vector>

namespace testsupport {

struct Queued {
    QByteArray text;
    AnswerTarget destination;
    bool operator==(const Queued&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Queued& q) {
    return out << '"' << q.text.constData() << "\" -> " << int(q.destination);
}

class CommandRecorder : public CommandSink {
public:
    // log and next must outlive the recorder; next may be null (commands then go no further).
    explicit CommandRecorder(std::vector<Queued>& log, CommandSink* next = nullptr) : log_(log), next_(next) {}

    void AjouterEnvoi(const QByteArray& text, AnswerTarget destination) override {
        log_.push_back({text, destination});
        if (next_) next_->AjouterEnvoi(text, destination);
    }

private:
    std::vector<Queued>& log_;
    CommandSink* next_;
};

} // namespace testsupport
