#include "app/widgets/todlpluginrds.h"

#include "app/dossier_donnees.h"
#include "app/widgets/uninstall_question.h"
#include "core/apperror.h"
#include "core/cp1252.h"
#include "core/utilities.h"
#include "core/text.h"
#include "core/trace.h"
#include "serial/pageparametragestate.h"
#include "serial/widgets/exchangejournalpage.h"
#include "serial/widgets/pageparametrage.h"
#include "titling/widgets/pageaction.h"
#include "titling/widgets/pageamorcage.h"
#include "titling/widgets/pageannonce.h"
#include "titling/widgets/pagetitrage.h"
#include "ui/widgets/apropos.h"
#include "ui/widgets/window_colour.h"
#include "ui/widgets/drawntabwidget.h"
#include "ui/widgets/piconewindow.h"
#include "ui/widgets/pageintitule.h"
#include "ui/widgets/systemtrayarea.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString texteUi(const QByteArray& cp1252Text) {
    return cp1252::toUnicode(cp1252Text);
}

QVBoxLayout* remplir(QWidget* parent, QWidget* enfant) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(enfant);
    return layout;
}

} // namespace

TODLPluginRDS::TODLPluginRDS(QByteArray premierArgument, QWidget* parent)
    : QWidget(parent), Reglages(QByteArray()), FileEnvoi(ComPort1, State, ReglagesEnvoi), Supervisor(ComPort1, State),
      Titrage(ComPort1, FileEnvoi, ReglagesEnvoi, Reglages, State), Evenement(Reglages, FileEnvoi),
      Amorcage(ComPort1, FileEnvoi), Annonce(ComPort1, Titrage, FileEnvoi, ReglagesEnvoi, Reglages, State),
      Enregistrement(Reglages, Amorcage, Evenement, Annonce), premierArgument_(std::move(premierArgument)),
      general_(Reglages, State) {
    // Known before anything runs, so that an uninstall knows it even when the start sequence stopped early.
    State.DossierDonnees = CalculerDossierDonnees(DossierDe(CheminExecutable()));
    State.AddUninstallCloser([this] {
        Reglages.Seal();
        FileEnvoi.Seal();
        Journal.Seal();
    });
    setObjectName("ODLPluginRDS");
    setGeometry(302, 328, 488, 485);
    setMinimumWidth(480);
    setFixedHeight(485);
    peindreCouleurFenetre(this);
    QFont police("Tahoma");
    police.setPixelSize(13);
    setFont(police);
    PreparerPort();
    CreerPages();
    PreparerTitrage();
    LierPagePort();
    PreparerCommandes();
    PreparerPicone();
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { guarded([this] { WMQueryEndSession(); }); });
}

TODLPluginRDS::~TODLPluginRDS() {
    FormDestroy();
    // The tray icon leaves the notification area with its zone, which goes before PIcone.
    PIcone.Lier(nullptr, nullptr);
}

void TODLPluginRDS::CreerPages() {
    Classeur = new DrawnTabWidget;
    Classeur->setObjectName("Classeur");
    remplir(this, Classeur);
    PageRDS = new QWidget;
    PageRDS->setObjectName("PageRDS");
    // Seen beside the inner tabs where they do not fill the row.
    peindreCouleurFenetre(PageRDS);
    ClasseurRDS = new DrawnTabWidget;
    ClasseurRDS->setObjectName("ClasseurRDS");
    remplir(PageRDS, ClasseurRDS);
    Classeur->addTab(PageRDS, texteUi("Fonctions RDS"));
    Classeur->addTab(aPropos = new APropos(State), texteUi("A propos"));
    ClasseurRDS->addTab(pageTitrage = new PageTitrage, texteUi("Titrage"));
    ClasseurRDS->addTab(pageParametrage = new PageParametrage, texteUi("Port COM"));
    ClasseurRDS->addTab(pageAction = new PageAction(Evenement), texteUi("Ev\xE9nement"));
    ClasseurRDS->addTab(pageAmorcage = new PageAmorcage(Amorcage), texteUi("Commandes"));
    ClasseurRDS->addTab(pageAnnonce = new PageAnnonce(Annonce, State), texteUi("Annonce"));
    ClasseurRDS->addTab(pageIntitule = new PageIntitule, texteUi("Flux RDS"));
    ClasseurRDS->addTab(pageJournal = new PageJournal, texteUi("Journal"));
    // One handler for both controls, for the user's page changes only.
    for (DrawnTabWidget* classeur : {Classeur, ClasseurRDS})
        connect(classeur, &QTabWidget::currentChanged, this, [this] {
            if (!selectionParProgramme_) guarded([this] { ClasseurRDSChange(); });
        });
}

void TODLPluginRDS::SelectionnerPage(DrawnTabWidget* classeur, int index) {
    selectionParProgramme_ = true;
    classeur->setCurrentIndex(index);
    selectionParProgramme_ = false;
}

void TODLPluginRDS::DefaultHandler(const QByteArray& texte) {
    const bool desinstaller = texte::equalNoCase(texte, "UNINSTALL");
    if (!desinstaller && !texte::equalNoCase(texte, "OK")) {
        Tracer("handoff ignored");
        return;
    }
    Tracer(desinstaller ? "handoff UNINSTALL" : "handoff OK");
    PIcone.MontrerApplication();
    PIcone.SetGrandeIconeVisible(true);
    if (desinstaller) Desinstaller(this, State, [this] { TerminerDesinstallation(); });
}

void TODLPluginRDS::ApplicationException(const AppError& erreur) {
    if (erreur.ErreurPortSerie()) {
        Tracer("port error " + erreur.Message());
        pageParametrage->AfficherErreur(erreur);
        return;
    }
    Tracer("error " + erreur.Message());
    QMessageBox boite(QMessageBox::Critical, texteUi(State.TitreApplication), texteUi(erreur.Message()),
                      QMessageBox::Ok, this);
    boite.exec();
}

void TODLPluginRDS::WMQueryEndSession() {
    PIcone.ReduireSiFin = false;
    close();
}

void TODLPluginRDS::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guarded([this] { FormShow(); });
    WMWindowPosChanged();
}

void TODLPluginRDS::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    WMWindowPosChanged();
}

void TODLPluginRDS::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    WMWindowPosChanged();
}

// The system's resize message also asked to realign combo boxes and pages; Qt's layouts already do that.
void TODLPluginRDS::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    WMWindowPosChanged();
}

void TODLPluginRDS::closeEvent(QCloseEvent* event) {
    FormClose();
    if (PIcone.FermetureOwner()) {
        // The tray keeps the program running; a hand-off or the tray icon brings the window back.
        event->ignore();
        Tracer("hidden");
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void TODLPluginRDS::FormShow() {
    PIcone.SetGrandeIconeVisible(true);
    const QSize ecran = QGuiApplication::primaryScreen()->size();
    Tracer("shown screen " + QByteArray::number(ecran.width()) + ' ' + QByteArray::number(ecran.height()));
}

void TODLPluginRDS::FormClose() {
    try {
        ViderEnregistrementDiffere();
    } catch (...) {
        // Nothing may stop a close.
    }
    general_.FormClose(Classeur->currentIndex(), ClasseurRDS->currentIndex());
}

// The end of a confirmed uninstall: the destruction path at once (timers stopped, queue emptied, no pending
// save written), never the close path, then the process leaves its event loop.
void TODLPluginRDS::TerminerDesinstallation() {
    FormDestroy();
    QCoreApplication::exit(0);
}

void TODLPluginRDS::FormDestroy() {
    // Queued commands are lost; the port is closed when it is released, and that closing is not saved.
    Enregistrement.Arreter();
    FileEnvoi.Vider();
    setApplicationErrorHandler({});
}

// The window's values for its port: parity checking on and no event watching.
void TODLPluginRDS::PreparerPort() {
    ComPort1.Parity().SetCheck(true);
    ComPort1.SetEvents(TComEvents());
}

void TODLPluginRDS::PreparerTitrage() {
    Titrage.ChargementEnCours = [this] { return State.SavingHeld(); };
    pageTitrage->Lier(Titrage);
}

void TODLPluginRDS::ActualiserTitrage() {
    Titrage.ActualiserTitrage();
}

// Created after the pages, so that it outlives them; the queue shows its answers on the page.
void TODLPluginRDS::LierPagePort() {
    PortPage::Liens liens;
    liens.AjouterEnvoi = [this](const QByteArray& texte, AnswerTarget destination) {
        AjouterEnvoi(texte, destination);
    };
    liens.ActualiserTitrage = [this] { ActualiserTitrage(); };
    liens.NomFlux = [this] { return pageIntitule->NomFlux(); };
    pagePort = new PortPage(ComPort1, State, Supervisor, Reglages, std::move(liens), this);
    connect(pagePort, &PortPage::changed, this, [this] { ReglagesEnvoi = pagePort->ReglagesEnvoi(); });
    FileEnvoi.setSink(pagePort);
    pageParametrage->Lier(*pagePort);
    connect(pageIntitule, &PageIntitule::Options_NomFluxChange, this,
            [this] { guarded([this] { Options_NomFluxChange(); }); });
    LierCommandeDeTitrage();
    LierJournal();
}

// Each exchange goes to the link supervisor (journal line, silent-encoder watch); a journal that cannot be
// written says so once on the port page.
void TODLPluginRDS::LierJournal() {
    Supervisor.LierJournal(Journal);
    FileEnvoi.OnEchange = [this](const ResultatEchange& echange, const QByteArray& erreur) {
        Supervisor.EchangeTermine(echange, erreur);
    };
    pageJournal->Lier(Journal);
    connect(&Journal, &JournalEchanges::Interrompu, this,
            [this](const QByteArray& message) { pageParametrage->AfficherErreur(texte::doubleAmpersands(message)); });
}

// The command template is edited on the port page and belongs to the titling flow; the title just queued
// shows on the port page.
void TODLPluginRDS::LierCommandeDeTitrage() {
    connect(pageParametrage, &PageParametrage::Com_CommandeChange, this, [this] {
        guarded([this] {
            Titrage.setCommande(pagePort->Com_Commande);
            Titrage.Com_CommandeChange();
        });
    });
    connect(&Titrage, &TTitrage::commandeChanged, this, [this](const QByteArray& commande) {
        pagePort->Com_Commande = commande;
        emit pagePort->changed();
    });
    connect(&Titrage, &TTitrage::comTextChanged, this, [this](const Libelle& libelle) {
        pagePort->Com_Text = {libelle.caption, libelle.style == LabelStyle::BoldItalic, true};
        emit pagePort->changed();
    });
}

void TODLPluginRDS::AjouterEnvoi(const QByteArray& texte, AnswerTarget destination) {
    FileEnvoi.AjouterEnvoi(texte, destination);
}

// Qt reports one position change of the system as several events (show, move, resize): they are written
// once, with the geometry they leave.
void TODLPluginRDS::WMWindowPosChanged() {
    if (positionEnAttente_) return;
    positionEnAttente_ = true;
    QTimer::singleShot(0, this, [this] {
        positionEnAttente_ = false;
        guarded([this] { general_.WMWindowPosChanged(QRect(pos(), size())); });
    });
}

void TODLPluginRDS::ClasseurRDSChange() {
    general_.ClasseurRDSChange(Classeur->currentIndex(), ClasseurRDS->currentIndex());
}
