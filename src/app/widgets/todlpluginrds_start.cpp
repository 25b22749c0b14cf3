// The main window's start sequence, step by step in its order, each step a function named after what it does.

#include "app/widgets/todlpluginrds.h"

#include "app/dossier_donnees.h"
#include "app/registration.h"
#include "app/installation.h"
#include "core/apperror.h"
#include "core/cp1252.h"
#include "core/utilities.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "core/trace.h"
#include "serial/pageparametragestate.h"
#include "ui/titre_programme.h"
#include "ui/widgets/apropos.h"
#include "ui/widgets/drawntabwidget.h"
#include "ui/widgets/pageintitule.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QList<bool> ongletsVisibles(const QTabWidget* classeur) {
    QList<bool> visibles;
    for (int i = 0; i < classeur->count(); ++i)
        visibles.append(classeur->isTabVisible(i));
    return visibles;
}

} // namespace

void TODLPluginRDS::FormCreate() {
    SequenceDemarrage sequence = EtapesDemarrage();
    Demarrer(sequence);
}

SequenceDemarrage TODLPluginRDS::EtapesDemarrage() {
    SequenceDemarrage s;
    s.Ajouter("caption", [this] { EtapeTitre(); });
    s.Ajouter("about page", [this] { RemplirAPropos(); });
    s.Ajouter("error handler", [this] { InstallerGestionnaireErreurs(); });
    s.Ajouter("data folder", [this] { SansErreur([this] { PreparerDonnees(); }); });
    s.Ajouter("title files", [this] { ScruterSourcesTitre(); });
    s.Ajouter("announcement and queue", [this] { ReinitialiserAnnonceEtFile(); });
    s.Ajouter("first pages", [this] { PremieresPages(); });
    s.Ajouter("drawn tabs", [this] { DessinerOnglets(); });
    s.Ajouter("registration", [this] { SansErreur([this] { EnregistrerInstallation(); }); });
    s.Ajouter("settings", [this] { RestaurerReglages(); });
    s.Ajouter("title flow", [this] { ActualiserTitrage(); });
    s.Ajouter("link status", [this] { ActualiserEtatLiaison(); });
    s.Ajouter("port state", [this] { AppliquerEtatPort(); });
    s.Ajouter("announcement", [this] { ActualiserAnnonce(); });
    // The settings file is opened and closed around each read: there is nothing left to close here.
    s.Ajouter("response wait switch", [this] { AppliquerDelaiDesactive(); });
    s.Ajouter("end of start", [this] { State.DemarrageEnCours = false; });
    return s;
}

void TODLPluginRDS::Demarrer(SequenceDemarrage& sequence) {
    if (sequence.Executer())
        Tracer("start sequence done");
    else
        Tracer("start sequence stopped at " + sequence.EtapeArretee());
    // The program always starts with its window shown, even when a step failed.
    show();
}

void TODLPluginRDS::EtapeTitre() {
    State.TitreApplication = TitreProgramme(true);
    setWindowTitle(cp1252::toUnicode(State.TitreApplication));
}

// The window font's face and size and the program's own path and title.
void TODLPluginRDS::RemplirAPropos() {
    aPropos->Remplir(cp1252::fromUnicode(font().family()), font().pixelSize(), CheminExecutable(),
                     TitreProgramme(true));
}

void TODLPluginRDS::InstallerGestionnaireErreurs() {
    setApplicationErrorHandler([this](const AppError& erreur) { ApplicationException(erreur); });
}

void TODLPluginRDS::PreparerDonnees() {
    const QByteArray executable = CheminExecutable();
    State.DossierDonnees = PreparerDossierDonnees(State.DossierDonnees, DossierDe(executable));
    Reglages = FichierIni(CheminReglages(State.DossierDonnees, executable));
    Journal.Ouvrir(State.DossierDonnees);
}

// The folder scanner lists the host's title files found under the application-data folder.
void TODLPluginRDS::ScruterSourcesTitre() {
    Titrage.ScruterSources(DossierSpecial(26));
}

void TODLPluginRDS::ReinitialiserAnnonceEtFile() {
    Annonce.Reinitialiser();
    FileEnvoi.Vider();
}

// Qt paints every widget double-buffered already.
void TODLPluginRDS::PremieresPages() {
    SelectionnerPage(Classeur, 0);
    SelectionnerPage(ClasseurRDS, 0);
}

void TODLPluginRDS::DessinerOnglets() {
    Classeur->drawnTabBar()->setOwnerDrawn(true);
    ClasseurRDS->drawnTabBar()->setOwnerDrawn(true);
}

// "/n": launchers and the installed-programs record. Errors are ignored.
void TODLPluginRDS::EnregistrerInstallation() {
    if (!texte::equalNoCase(premierArgument_, "/n")) return;
    ::EnregistrerInstallation(Installation::Decrire(CheminExecutable(), State.DossierDonnees));
    Tracer("registered");
}

void TODLPluginRDS::RestaurerReglages() {
    RestaurerReglages([this] { RestaurerReglagesControles(); });
}

void TODLPluginRDS::RestaurerReglages(const std::function<void()>& controles) {
    RestaurerGeometrieEtPages();
    RestaurerSourceTitre();
    const LoadingMark chargement(State);
    controles();
}

void TODLPluginRDS::RestaurerGeometrieEtPages() {
    const QRect geometrie =
        RestaurerGeometrie(Reglages, QGuiApplication::primaryScreen()->size(), size(), {minimumSize(), maximumSize()});
    resize(geometrie.size());
    move(geometrie.topLeft());
    SelectionnerPage(Classeur, RestaurerOnglet(Reglages, ongletsVisibles(Classeur)));
    SelectionnerPage(ClasseurRDS, RestaurerOngletRDS(Reglages, ongletsVisibles(ClasseurRDS)));
}

// "Titrage" "Source": added to the title-source list and selected.
void TODLPluginRDS::RestaurerSourceTitre() {
    Titrage.RestaurerSource(Reglages);
}

// With each page, in this order: stream name; batch, opening and closing commands; trigger text and the
// "do not send titles" option; command template; the port settings (after removing "Custom" from the speed
// list), delay, response time-out and its switch; announcement file and commands; title prefix and options.
void TODLPluginRDS::RestaurerReglagesControles() {
    RestaurerNomFlux();
    RestaurerListesCommandes();
    Titrage.RestaurerCommande(Reglages);
    pagePort->RestaurerReglages();
    Annonce.Restaurer(Reglages);
    Titrage.RestaurerPrefixeEtOptions(Reglages);
}

// Putting the name into its box runs the box's change handler, which names the window.
void TODLPluginRDS::RestaurerNomFlux() {
    const QByteArray nom = settings::read(Reglages, settings::StreamName);
    // The box announces changes only; the name must be applied even when it is the box's text already.
    const bool memeTexte = pageIntitule->NomFlux() == nom;
    pageIntitule->SetNomFlux(nom);
    if (memeTexte) Options_NomFluxChange();
}

void TODLPluginRDS::ActualiserEtatLiaison() {
    pagePort->Com_LedChange();
}

// Opens the serial port when it was open at the last run.
void TODLPluginRDS::AppliquerEtatPort() {
    ComPort1.SetConnected(settings::read(Reglages, settings::PortOpen));
}

// Arms NotificationAnnonce on the announcement file and evaluates it once.
void TODLPluginRDS::ActualiserAnnonce() {
    Annonce.ActualiserAnnonce();
}

// Applies the response-wait switch to the port page; this also saves the port settings.
void TODLPluginRDS::AppliquerDelaiDesactive() {
    pagePort->Com_Delai_DesactiverClick();
}
