#include "app/programentry.h"

#include "app/dossier_donnees.h"
#include "core/text.h"
#include "core/trace.h"

namespace {

// A start racing with another lets it finish its setup (it holds the gate meanwhile); a holder that never
// lets go is ignored after this long.
constexpr int lockWaitMs = 5000;

} // namespace

ProgramEntry::ProgramEntry(QByteArray executable, QByteArray firstArgument, QByteArray runtimeFolder)
    : executable_(std::move(executable)), firstArgument_(std::move(firstArgument)),
      runtimeFolder_(std::move(runtimeFolder)) {}

bool ProgramEntry::FirstArgumentIs(const char* option) const {
    return textrules::equalNoCase(firstArgument_, option);
}

QByteArray ProgramEntry::HandOffText() const {
    return FirstArgumentIs("/u") ? "UNINSTALL" : "OK";
}

QByteArray ProgramEntry::EndpointFolder() const {
    return runtimeFolder_ + '/' + NameWithoutExtension(executable_) + ".instances";
}

bool ProgramEntry::DejaLance() {
    if (runtimeFolder_.isEmpty()) return false;
    lock_ = std::make_unique<platform::InstanceLock>(runtimeFolder_, NameWithoutExtension(executable_), lockWaitMs);
    return lock_->heldElsewhere();
}

std::unique_ptr<platform::HandoffSender> ProgramEntry::ChercherInstance() {
    return platform::findInstance(EndpointFolder(), executable_);
}

ProgramEntry::Issue ProgramEntry::Run() {
    if (DejaLance()) {
        if (auto instance = ChercherInstance()) {
            lock_->releaseGate();
            Tracer("handoff sent " + HandOffText());
            instance->send(HandOffText());
            return Issue::HandedOver;
        }
    }
    if (FirstArgumentIs("/u")) return Issue::UninstallWithoutWindow;
    if (!runtimeFolder_.isEmpty()) endpoint_ = platform::HandoffEndpoint::create(EndpointFolder(), executable_);
    // Only now may a racing start look for this instance: its endpoint is listening.
    if (lock_) lock_->releaseGate();
    Tracer("instance");
    return Issue::MainWindow;
}
