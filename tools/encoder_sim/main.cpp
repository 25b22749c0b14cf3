// encoder-sim: a simulated RDS encoder on a pseudo-terminal. Prints the device path to open (and the link, when
// asked for one), then answers until interrupted.
//
//   encoder-sim [--link PATH] [--dialect ok|plus|silent] [--delay MS]

#include "simulator/encodersimulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Options {
    QByteArray link;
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

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--link") == 0 && hasValue)
            o.link = argv[++i];
        else if (std::strcmp(argv[i], "--dialect") == 0 && hasValue && parseDialect(argv[i + 1], o.dialect))
            ++i;
        else if (std::strcmp(argv[i], "--delay") == 0 && hasValue)
            o.delayMs = std::atoi(argv[++i]);
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: encoder-sim [--link PATH] [--dialect ok|plus|silent] [--delay MS]\n");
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
    if (!simulator.start(options.link)) {
        std::fprintf(stderr, "encoder-sim: %s\n", simulator.errorString().constData());
        return 1;
    }
    std::printf("%s\n", simulator.slavePath().constData());
    if (!options.link.isEmpty()) std::printf("%s\n", simulator.linkPath().constData());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    simulator.stop();
    return 0;
}
