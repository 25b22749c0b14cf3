#include "app/programentry.h"

#include "app/dossier_donnees.h"
#include "core/text.h"
#include "core/trace.h"

namespace {

// A start racing with another lets it finish its setup (it holds the gate meanwhile); a holder that never
// lets go is ignored after this long.
constexpr int attentePorteMs = 5000;

} // namespace

Entree::Entree(QByteArray executable, QByteArray premierArgument, QByteArray dossierExecution)
    : executable_(std::move(executable)), premierArgument_(std::move(premierArgument)),
      dossierExecution_(std::move(dossierExecution)) {}

bool Entree::PremierArgumentEst(const char* option) const {
    return texte::equalNoCase(premierArgument_, option);
}

QByteArray Entree::TexteTransmis() const {
    return PremierArgumentEst("/u") ? "UNINSTALL" : "OK";
}

QByteArray Entree::DossierPointsAccueil() const {
    return dossierExecution_ + '/' + NomSansExtension(executable_) + ".instances";
}

bool Entree::DejaLance() {
    if (dossierExecution_.isEmpty()) return false;
    verrou_ =
        std::make_unique<platform::InstanceLock>(dossierExecution_, NomSansExtension(executable_), attentePorteMs);
    return verrou_->heldElsewhere();
}

std::unique_ptr<platform::HandoffSender> Entree::ChercherInstance() {
    return platform::findInstance(DossierPointsAccueil(), executable_);
}

Entree::Issue Entree::Executer() {
    if (DejaLance()) {
        if (auto instance = ChercherInstance()) {
            verrou_->releaseGate();
            Tracer("handoff sent " + TexteTransmis());
            instance->send(TexteTransmis());
            return Issue::Transmise;
        }
    }
    if (PremierArgumentEst("/u")) return Issue::DesinstallerSansFenetre;
    if (!dossierExecution_.isEmpty())
        pointAccueil_ = platform::HandoffEndpoint::create(DossierPointsAccueil(), executable_);
    // Only now may a racing start look for this instance: its endpoint is listening.
    if (verrou_) verrou_->releaseGate();
    Tracer("instance");
    return Issue::Fenetre;
}
