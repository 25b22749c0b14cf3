#pragma once
// Where the layers above hand their encoder commands: the send queue in the program (SendQueue), a recording
// double in tests. The title's way reads as calls on this interface, not on a hook handed in from the window.

#include <QByteArray>

// Where an answer is shown: nowhere, one of the port page's two labels, or its answer box.
enum class AnswerTarget { None, Com_PS, Com_Text, Reponse };

class CommandSink {
public:
    virtual ~CommandSink() = default;
    // Queues text (a command without its line end); its answer is shown at destination.
    virtual void AjouterEnvoi(const QByteArray& text, AnswerTarget destination) = 0;
};
