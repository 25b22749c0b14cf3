#pragma once
// Where the port page reads the stream name it saves with its settings: the main window's stream name box in
// the program, a plain value in tests.

#include <QByteArray>

class StreamNameSource {
public:
    virtual ~StreamNameSource() = default;
    // The text of the stream name box (Windows-1252), untrimmed.
    virtual QByteArray StreamName() const = 0;
};
