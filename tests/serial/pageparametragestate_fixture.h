#pragma once
// The port page's behaviour wired as the window wires it: a real port, a settings file in a temporary
// folder, the link supervisor, the real send queue showing its answers on the page, and encoder simulators
// listed as the machine's ports; a confirmed uninstall seals the settings and the queue. The title flow is a recorder:
// every command queued and every title refresh is logged.

#include "core/apperror.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "serial/linksupervisor.h"
#include "serial/pageparametragestate.h"
#include "serial/sendqueue.h"
#include "support/machine_ports.h"
#include "support/wait.h"

#include <QFile>

namespace testsupport {

inline QByteArray targetName(AnswerTarget t) {
    switch (t) {
    case AnswerTarget::Com_PS:
        return "Com_PS";
    case AnswerTarget::Com_Text:
        return "Com_Text";
    case AnswerTarget::Reponse:
        return "Reponse";
    case AnswerTarget::None:
        break;
    }
    return "-";
}

// The port page's peers as the tests see them: each command is logged, then queued on the real send queue;
// each title refresh is logged with the link state saved at that moment; the stream name is a plain value.
class RecordingPeers : public CommandSink, public TitleRefresh, public StreamNameSource {
public:
    RecordingPeers(QByteArrayList& log, const IniFile& ini, const QByteArray& streamName,
                   std::unique_ptr<SendQueue>& queue)
        : log_(log), ini_(ini), streamName_(streamName), queue_(queue) {}

    void AjouterEnvoi(const QByteArray& text, AnswerTarget target) override {
        log_.append("send " + text + " > " + targetName(target));
        queue_->AjouterEnvoi(text, target);
    }
    void ActualiserTitrage() override {
        log_.append("titrage Etat=" + ini_.ReadString(settings::PortOpen.section(), settings::PortOpen.key(), "none"));
    }
    QByteArray StreamName() const override { return streamName_; }

private:
    QByteArrayList& log_;
    const IniFile& ini_;
    const QByteArray& streamName_;
    std::unique_ptr<SendQueue>& queue_;
};

class PageParametrageStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        enc0 = &machine.addEncoder("ttyV0");
        enc1 = &machine.addEncoder("ttyV1");
        state.AddUninstallCloser([this] {
            ini.Seal();
            if (queue) queue->Seal();
        });
        make();
    }
    void TearDown() override {
        queue.reset();
        page.reset();
        supervisor.reset();
        setApplicationErrorHandler({});
    }

    void make() {
        queue.reset();
        page.reset();
        supervisor.reset();
        supervisor = std::make_unique<LinkSupervisor>(port, state);
        page = std::make_unique<PageParametrageState>(port, state, *supervisor, ini,
                                                      PageParametrageState::Peers{peers, peers, peers});
        // The queue reads the page's send settings as the window keeps them: refreshed at each change.
        sendSettings = page->CurrentSendSettings();
        QObject::connect(page.get(), &PageParametrageState::changed,
                         [this] { sendSettings = page->CurrentSendSettings(); });
        queue = std::make_unique<SendQueue>(port, state, sendSettings, page.get());
        queue->setObserver(supervisor.get());
        setApplicationErrorHandler([this](const AppError& e) {
            errors.append(e.Message());
            if (e.IsSerialPortError()) page->ShowError(e);
        });
    }

    QByteArray fileBytes() const {
        QFile f(QFile::decodeName(ini.Path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void store(const QByteArray& lines) {
        QFile f(QFile::decodeName(ini.Path()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
    }
    // Restores the stored settings the way the start sequence does.
    void restore() {
        const LoadingMark loading(state);
        page->RestoreSettings();
    }
    bool drained() {
        return waitUntil([&] { return queue->isEmpty() && !state.ExchangeBusy; });
    }
    // Restores the stored settings, opens the port from its indicator and waits for the opening's exchanges.
    void restoreAndOpen() {
        restore();
        page->Com_LedClick();
        ASSERT_TRUE(port.Connected());
        ASSERT_TRUE(drained());
    }
    bool psShows(const QByteArray& caption) {
        return waitUntil([&] { return page->Com_PS.Caption == caption; });
    }

    MachinePorts machine;
    EncoderSimulator* enc0 = nullptr;
    EncoderSimulator* enc1 = nullptr;
    QTemporaryDir dir;
    TComPort port;
    ProgramState state;
    IniFile ini{QFile::encodeName(dir.path()) + "/reglages.ini"};
    QByteArray streamName;
    QByteArrayList log;
    QByteArrayList errors;
    SendSettings sendSettings;
    std::unique_ptr<LinkSupervisor> supervisor;
    std::unique_ptr<PageParametrageState> page;
    std::unique_ptr<SendQueue> queue;
    RecordingPeers peers{log, ini, streamName, queue};
};

} // namespace testsupport
