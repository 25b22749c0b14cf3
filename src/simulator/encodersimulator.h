#pragma once
// An RDS encoder on a pseudo-terminal pair, for tests and the program's demo.
//
// The program opens the slave side by path; the simulator answers command lines (ended by CR LF or CR) on
// its own thread: "NAME=value" stores the value, "NAME?" answers it, a bare "NAME" answers a status line.
// Lines end with CR LF or CR, and LF alone when asked. Stored values are read in the text set the simulated encoder
// expects (Windows-1252, the RDS character set or UTF-8): a RadioText and its RT+ tags can be read back as listeners
// would see them.
// Knobs shape the answers (delay, bursts, echo, zero bytes, endless talk, scripted bytes, vanishing). Every
// received line is recorded with a monotonic time stamp. All methods are thread-safe.
// Network mode (listenTcp) takes the same lines over TCP instead, as encoders reached over a network do.

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>

class EncoderSimulator {
public:
    // OkNo: "OK", the value, or "NO", each + CR LF. PlusBang: "+" (stored), the value, "!" (unknown name) or
    // "-" (not a command), each + CR LF CR LF. Silent: never answers.
    enum class Dialect { OkNo, PlusBang, Silent };
    // How the simulated encoder reads the bytes of a value.
    enum class TextSet { Windows1252, Rds, Utf8 };

    struct ReceivedLine {
        QByteArray text; // without its line end
        std::chrono::steady_clock::time_point at;
    };

    // What the program set on its side of the line, as the terminal holds it.
    struct LineSettings {
        int baudRate = 0;
        int dataBits = 0;
        bool parity = false;
        bool twoStopBits = false;
        bool rtsCts = false;
        bool xonXoffOut = false;
        bool xonXoffIn = false;
        unsigned char xonChar = 0;
        unsigned char xoffChar = 0;
        bool raw = false; // no echo, no canonical input, no CR/LF translation, no output processing
    };

    EncoderSimulator();
    ~EncoderSimulator(); // stops
    EncoderSimulator(const EncoderSimulator&) = delete;
    EncoderSimulator& operator=(const EncoderSimulator&) = delete;

    // Opens the pair and starts answering; linkPath, when given, becomes a symbolic link to the slave (an
    // existing symbolic link there is replaced). False, with errorString(), when the system refuses.
    bool start(const QByteArray& linkPath = {});
    // Network mode instead of a terminal pair: listens on host:port (a numeric IPv4 address; port 0 takes a
    // free one). The peer that connects becomes the line; a new peer replaces it, a peer that leaves frees it.
    bool listenTcp(const QByteArray& host, quint16 port);
    quint16 tcpPort() const; // the port listened on; 0 outside network mode
    bool hasPeer() const;    // network mode: a peer is connected
    // Stops the thread, closes both sides and removes the link. Safe to call twice.
    void stop();
    bool isRunning() const;
    QByteArray errorString() const;
    QByteArray slavePath() const;
    QByteArray linkPath() const;

    void setDialect(Dialect dialect);
    void setReplyDelay(int ms);
    // Each answer leaves in count pieces with pauseMs between them.
    void setBursts(int count, int pauseMs);
    // Answers start with the received line and CR LF: two-line answers.
    void setEcho(bool on);
    // Answers carry a zero byte and more text after their value: "value" NUL "TRAIL".
    void setZeroByteInReply(bool on);
    // Talks without end: a short line every periodMs, whatever it receives.
    void setEndlessTalk(bool on, int periodMs = 20);
    // The next received line is answered with exactly these bytes (queued replies are used in order).
    void queueRawReply(const QByteArray& bytes);
    // Closes its side of the line on receiving line number n (from 1; 0: never), without answering it.
    void setVanishOnLine(int n);
    void vanish();
    bool hasVanished() const;

    void setValue(const QByteArray& name, const QByteArray& value);
    QByteArray value(const QByteArray& name) const;
    void setTextSet(TextSet set);
    // LF alone ends a line too (an encoder set for LF line ends). Off by default: a terminal that echoes with
    // CR turned into LF would then feed the encoder's own answers back to it as lines.
    void setLfEndsLines(bool on);
    // The value of name as the encoder reads it in its text set (a byte without a character is U+FFFD).
    QString text(const QByteArray& name) const;

    QList<ReceivedLine> receivedLines() const;
    QByteArray receivedBytes() const; // everything received, line ends included
    void clearReceived();
    // Waits until at least count lines were received in all; false when timeoutMs passed first.
    bool waitForLines(int count, int timeoutMs) const;

    LineSettings lineSettings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
