// encoder-sim: a simulated RDS encoder on a pseudo-terminal. Prints the device path to open (and the link, when
// asked for one), then answers until interrupted. With --tcp it is an encoder on the network instead: it
// listens on [HOST:]PORT (HOST 127.0.0.1 by default, PORT 0 for a free one) and prints HOST:PORT.
//
//   encoder-sim [--link PATH | --tcp [HOST:]PORT] [--dialect ok|plus|silent] [--delay MS]

#include "simulator/encodersimulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Options {
    QByteArray link;
    QByteArray tcpHost;
    int tcpPort = -1; // network mode when 0 or more
    EncoderSimulator::Dialect dialect = EncoderSimulator::Dialect::OkNo;
    int delayMs = 0;
};

bool parseDialect(const char* text, EncoderSimulator::Dialect& dialect) {
    if (std::strcmp(text, "ok") == 0)
        dialect = EncoderSimulator::Dialect::OkNo;
    else if (std::strcmp(text, "plus") == 0)
        dialect = EncoderSimulator::Dialect::PlusBang;
    else if (std::strcmp(text, "silent") == 0)
        dialect = EncoderSimulator::Dialect::Silent;
    else
        return false;
    return true;
}

bool parseEndpoint(const QByteArray& text, Options& o) {
    const qsizetype colon = text.lastIndexOf(':');
    o.tcpHost = colon < 0 ? QByteArray("127.0.0.1") : text.first(colon);
    bool ok = false;
    o.tcpPort = text.sliced(colon + 1).toInt(&ok);
    return ok && o.tcpPort >= 0 && o.tcpPort <= 65535;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--link") == 0 && hasValue)
            o.link = argv[++i];
        else if (std::strcmp(argv[i], "--dialect") == 0 && hasValue && parseDialect(argv[i + 1], o.dialect))
            ++i;
        else if (std::strcmp(argv[i], "--tcp") == 0 && hasValue && parseEndpoint(argv[i + 1], o))
            ++i;
        else if (std::strcmp(argv[i], "--delay") == 0 && hasValue)
            o.delayMs = std::atoi(argv[++i]);
        else
            return false;
    }
    return o.link.isEmpty() || o.tcpPort < 0;
}

bool start(EncoderSimulator& simulator, const Options& options) {
    if (options.tcpPort >= 0) {
        if (!simulator.listenTcp(options.tcpHost, quint16(options.tcpPort))) return false;
        std::printf("%s:%u\n", options.tcpHost.constData(), unsigned(simulator.tcpPort()));
        return true;
    }
    if (!simulator.start(options.link)) return false;
    std::printf("%s\n", simulator.slavePath().constData());
    if (!options.link.isEmpty()) std::printf("%s\n", simulator.linkPath().constData());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: encoder-sim [--link PATH | --tcp [HOST:]PORT] [--dialect ok|plus|silent] [--delay MS]\n");
        return 2;
    }
    // Blocked before the simulator's thread starts, so that only sigwait() below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    EncoderSimulator simulator;
    simulator.setDialect(options.dialect);
    simulator.setReplyDelay(options.delayMs);
    if (!start(simulator, options)) {
        std::fprintf(stderr, "encoder-sim: %s\n", simulator.errorString().constData());
        return 1;
    }
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    simulator.stop();
    return 0;
}
