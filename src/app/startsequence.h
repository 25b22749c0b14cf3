#pragma once
// The main window's start sequence as a list of named steps run in order.

#include <QByteArray>
#include <QList>

#include <functional>

class StartSequence {
public:
    void Add(QByteArray name, std::function<void()> step);
    // Puts another body in the step called name, keeping its place; false when there is no such step.
    bool Replace(const QByteArray& name, std::function<void()> step);

    // Runs the steps in order. A step that raises hands its error to the application-wide handler and the
    // sequence goes on with the next step: an unattended start must reach the air whatever one step met.
    // Returns true when no step raised.
    bool Run();

    // Name of the first step that raised; empty when none did.
    const QByteArray& StoppedStep() const { return stoppedAt_; }

private:
    struct Step {
        QByteArray name;
        std::function<void()> body;
    };
    QList<Step> steps_;
    QByteArray stoppedAt_;
};

// Runs a step whose errors are ignored by design (data folder, installation registration).
void IgnoringErrors(const std::function<void()>& body) noexcept;
